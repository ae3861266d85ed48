#pragma once

#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/register/point.hpp>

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
