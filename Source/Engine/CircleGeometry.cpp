/*
 * Keeps one outline as centre, two diameters and rotation, and answers its position and distances
 * from it. Each setter checks its input before storing, so a refused call leaves the earlier
 * outline whole.
 */
#include "Engine/CircleGeometry.h"

#include <cmath>

#include "Engine/EngineError.h"

namespace morvane::engine {

void CircleGeometry::SetCenterAndSize(double x, double y, double a, double b, double rotation) {
    RequireFinite(x, "The circle's x");
    RequireFinite(y, "The circle's y");
    RequireFinite(a, "The circle's first diameter");
    RequireFinite(b, "The circle's second diameter");
    RequireFinite(rotation, "The circle's rotation");
    if (a < 0.0 || b < 0.0) {
        RaiseEngineError(EngineError::InvalidArgument, "A circle's diameters cannot be negative");
    }
    // Diameters 0 and 0 make a point and 4 and 2 an ellipse, but 4 and 0 is refused.
    if ((a == 0.0) != (b == 0.0)) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "A circle's diameters must both be zero or both be positive");
    }
    m_shape = {{x, y}, a, b, rotation};
}

void CircleGeometry::SetCenter(double x, double y) {
    RequireFinite(x, "The circle's x");
    RequireFinite(y, "The circle's y");
    m_shape.centre = {x, y};
}

double CircleGeometry::X() {
    return m_shape.centre.x;
}

double CircleGeometry::Y() {
    return m_shape.centre.y;
}

double CircleGeometry::MinDistanceFromPoint(double x, double y, double& further) {
    RequireFinite(x, "The point's x");
    RequireFinite(y, "The point's y");
    // Compared exactly: diameters that differ by the slightest rounding count as an ellipse.
    if (m_shape.a != m_shape.b) {
        RaiseEngineError(EngineError::NotSupported,
                         "The distance to an ellipse that is not a circle is not supported");
    }
    // With the centre at (0, 0) and diameter 10, the point (6, 8) is 10 from the centre and so 5
    // from the outline; the centre itself is also 5 away.
    further = std::fabs(std::hypot(x - m_shape.centre.x, y - m_shape.centre.y) - m_shape.a / 2.0);
    return further;
}

GeometryView CircleGeometry::View() const {
    return m_shape;
}

}  // namespace morvane::engine
