#pragma once

#include <algorithm>
#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <span>

namespace morvane::engine {

// A position in model units.
struct Point {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const Point&, const Point&) = default;
};

using Box = boost::geometry::model::box<Point>;

}  // namespace morvane::engine

BOOST_GEOMETRY_REGISTER_POINT_2D(morvane::engine::Point, double, boost::geometry::cs::cartesian, x,
                                 y)

namespace morvane::engine {

// The least box that holds every one of `points` (not empty).
inline Box EnvelopeOf(std::span<const Point> points) {
    Point lo = points.front();
    Point hi = points.front();
    for (const Point& p : points.subspan(1)) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

}  // namespace morvane::engine
