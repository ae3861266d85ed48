#pragma once

#include <algorithm>
#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <span>

#include "platform/Point.h"

namespace morvane::engine {

// The platform's point, which Boost.Geometry is told of below for the sheet's boxes and index.
using Point = platform::Point;

using Box = boost::geometry::model::box<Point>;

}  // namespace morvane::engine

BOOST_GEOMETRY_REGISTER_POINT_2D(morvane::platform::Point, double, boost::geometry::cs::cartesian, x,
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
