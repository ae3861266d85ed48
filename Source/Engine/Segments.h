#pragma once

#include <array>
#include <cstddef>

#include "Engine/Point.h"
#include "Engine/Shape.h"

namespace morvane::engine {

// How two closed segments meet. Segments may have length zero (points).
struct SegmentMeeting {
    enum class Kind { None, Point, Overlap };
    Kind kind = Kind::None;
    // Point: where they meet. Overlap: the ends of the shared stretch, ordered
    // from a toward b. Points that come from the input are exact copies of it.
    Point first;
    Point second;
};

// Exact: touching at an end or a vertex is a meeting.
SegmentMeeting Meet(Point a, Point b, Point c, Point d);

// Where p projects on the line through a and b, as a fraction of a to b (0 when
// a == b); orders points along a segment.
double ParameterOn(Point a, Point b, Point p);

// The point of segment a-b nearest to p, and its distance: exactly 0.0 when p lies
// on the segment.
Point ClosestOnSegment(Point a, Point b, Point p, double& distance);

// The distance between segments a-b and c-d, exactly 0.0 when they meet;
// `nearest` receives a point of a-b nearest to c-d.
double SegmentDistance(Point a, Point b, Point c, Point d, Point& nearest);

// Whether segment a-b lies in or touches the closed box. Exact.
bool SegmentMeetsBox(Point a, Point b, const Box& box);

// Where segment a-b meets the outline of an ellipse with non-zero diameters:
// up to two points, ordered from a toward b. Not exact: a segment that only
// grazes the outline may be found to miss it by a rounding error.
struct OutlineMeeting {
    std::size_t count = 0;
    std::array<Point, 2> points;
};
OutlineMeeting MeetOutline(Point a, Point b, const CircleShape& outline);

Box SegmentBox(Point a, Point b);

}  // namespace morvane::engine
