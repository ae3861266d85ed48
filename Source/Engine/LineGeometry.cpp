#include "Engine/LineGeometry.h"

#include <cmath>

#include "Engine/EngineError.h"

namespace morvane::engine {

LineGeometry::LineGeometry() = default;

void LineGeometry::SetEnds(double x1, double y1, double x2, double y2) {
    RequireFinite(x1, "The line's x1");
    RequireFinite(y1, "The line's y1");
    RequireFinite(x2, "The line's x2");
    RequireFinite(y2, "The line's y2");
    m_ends = {Point{x1, y1}, Point{x2, y2}};
    Forget();
}

void LineGeometry::SetFromPoint(double x, double y, double angle, double length) {
    RequireFinite(x, "The line's x");
    RequireFinite(y, "The line's y");
    RequireFinite(angle, "The line's angle");
    RequireFinite(length, "The line's length");
    SetEnds(x, y, x + length * std::cos(angle), y + length * std::sin(angle));
}

double LineGeometry::Angle() {
    const Point from = From();
    const Point to = To();
    // A line of length zero points nowhere; like atan2 it answers 0, so that a preview
    // whose two ends meet still draws its ticks.
    return std::atan2(to.y - from.y, to.x - from.x);
}

std::int32_t LineGeometry::CountIntersections(const platform::Ref<platform::Object>& other) {
    return static_cast<std::int32_t>(m_path.Intersections(GeometryOf(other).View()).size());
}

Shape LineGeometry::Snapshot() const {
    return LineShape{From(), To()};
}

}  // namespace morvane::engine
