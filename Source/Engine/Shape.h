#pragma once

#include <variant>
#include <vector>

#include "Engine/Point.h"

namespace morvane::engine {

// Plain copies of geometries, as the dynamic display records them.
struct PointShape {
    Point at;
};

struct LineShape {
    Point from;
    Point to;
};

struct PolylineShape {
    std::vector<Point> points;
};

// An ellipse: a and b are its two diameters, rotation (radians) turns the a axis
// away from the x axis. A circle has a == b.
struct CircleShape {
    Point centre;
    double a = 0.0;
    double b = 0.0;
    double rotation = 0.0;
};

using Shape = std::variant<PointShape, LineShape, PolylineShape, CircleShape>;

}  // namespace morvane::engine
