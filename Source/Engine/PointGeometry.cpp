/*
 * Checks coordinates before they touch the stored position and measures straight-line distances
 * from it; both distance queries run through one calculation, so they cannot differ.
 */
#include "Engine/PointGeometry.h"

#include <cmath>

#include "Engine/EngineError.h"

namespace morvane::engine {

void PointGeometry::Set(double x, double y) {
    RequireFinite(x, "The point's x");
    RequireFinite(y, "The point's y");
    // Stored only after both checks, so x and y change together.
    m_at = {x, y};
}

double PointGeometry::DistanceTo(double x, double y, double& further) {
    RequireFinite(x, "The other point's x");
    RequireFinite(y, "The other point's y");
    further = std::hypot(x - m_at.x, y - m_at.y);
    return further;
}

double PointGeometry::MinDistanceFromPoint(double x, double y, double& further) {
    return DistanceTo(x, y, further);
}

}  // namespace morvane::engine
