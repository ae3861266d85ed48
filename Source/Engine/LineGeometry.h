#pragma once

#include <array>
#include <cstdint>

#include "Engine/Path.h"
#include "Engine/PathGeometry.h"
#include "platform/Geometry.h"

namespace morvane::engine {

// A transient line segment. A new line, or one set with equal ends, has length
// zero and acts as a point; its Angle is 0.
class LineGeometry final : public PathGeometry, public virtual platform::ILine {
  public:
    LineGeometry();
    // The path borrows this line's own ends.
    LineGeometry(const LineGeometry&) = delete;
    LineGeometry& operator=(const LineGeometry&) = delete;

    void SetEnds(double x1, double y1, double x2, double y2) override;
    // From (x, y), `length` along `angle` (radians from the x axis).
    void SetFromPoint(double x, double y, double angle, double length) override;
    // In (-pi, pi].
    double Angle() override;
    // The number of points Intersections would give; changes nothing.
    std::int32_t CountIntersections(const platform::Ref<platform::Object>& other) override;

    Point From() const { return m_ends[0]; }
    Point To() const { return m_ends[1]; }

    const engine::Path& GetPath() const override { return m_path; }
    Shape Snapshot() const override;

  private:
    std::array<Point, 2> m_ends{};
    engine::Path m_path{m_ends, nullptr};
};

}  // namespace morvane::engine
