#pragma once

#include <cstddef>
#include <vector>

#include "platform/Point.h"

// Plain plane arithmetic behind the fake geometries' default answers. A polyline of
// one vertex is a point; exact coordinates give exact answers at ends and vertices.
namespace morvane::fake {

using Vertex = platform::Point;

using Polyline = std::vector<Vertex>;

// x at 2i, y at 2i + 1.
Polyline FromXY(const std::vector<double>& xy);
std::vector<double> ToXY(const Polyline& vertices);

// Every point where `other` meets `along`, ordered along `along` segment by segment;
// a collinear overlap gives its two end points, a crossing on a vertex one point.
Polyline Crossings(const Polyline& along, const Polyline& other);

// 0.0 exactly when the two meet.
double Distance(const Polyline& a, const Polyline& b);

// The point of `line` nearest `p`, and the segment it lies on (the first of equals).
struct Projection {
    Vertex point;
    std::size_t segment = 0;
    double distance = 0.0;
};
// `line` must hold at least one vertex.
Projection Project(const Polyline& line, Vertex p);

// The point `distance` along `line` from the point nearest `from`, toward the end or
// the start; it stops at the last or first vertex.
Vertex WalkAlong(const Polyline& line, Vertex from, double distance, bool towardEnd);

}  // namespace morvane::fake
