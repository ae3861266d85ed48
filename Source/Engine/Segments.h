#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "Engine/Point.h"
#include "Engine/Predicates.h"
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

namespace detail {

// Collinear segments a-b and c-d (a != b): the shared stretch, if any.
SegmentMeeting CollinearMeeting(Point a, Point b, Point c, Point d);

// The crossing of two segments that cross at an inner point of both.
[[gnu::always_inline]] inline Point ProperCrossing(Point a, Point b, Point c, Point d) {
    const double rx = b.x - a.x;
    const double ry = b.y - a.y;
    const double sx = d.x - c.x;
    const double sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    const double t = std::clamp(((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator, 0.0, 1.0);
    Point p{a.x + t * rx, a.y + t * ry};
    // Keep the rounded point inside both segments' boxes.
    p.x = std::clamp(p.x, std::max(std::min(a.x, b.x), std::min(c.x, d.x)),
                     std::min(std::max(a.x, b.x), std::max(c.x, d.x)));
    p.y = std::clamp(p.y, std::max(std::min(a.y, b.y), std::min(c.y, d.y)),
                     std::min(std::max(a.y, b.y), std::max(c.y, d.y)));
    return p;
}

}  // namespace detail

// Exact: touching at an end or a vertex is a meeting. Here, so that a search over
// many pairs of segments has it inline.
[[gnu::always_inline]] inline SegmentMeeting Meet(Point a, Point b, Point c, Point d) {
    if (a == b) {
        return OnSegment(c, d, a) ? SegmentMeeting{SegmentMeeting::Kind::Point, a, a}
                                  : SegmentMeeting{};
    }
    if (c == d) {
        return OnSegment(a, b, c) ? SegmentMeeting{SegmentMeeting::Kind::Point, c, c}
                                  : SegmentMeeting{};
    }
    const int o1 = Orientation(a, b, c);
    const int o2 = Orientation(a, b, d);
    if (o1 == 0 && o2 == 0) {
        return detail::CollinearMeeting(a, b, c, d);
    }
    if (o1 * o2 > 0) {
        return {};
    }
    const int o3 = Orientation(c, d, a);
    const int o4 = Orientation(c, d, b);
    if (o3 * o4 > 0) {
        return {};
    }
    Point at;
    if (o1 == 0) {
        at = c;
    } else if (o2 == 0) {
        at = d;
    } else if (o3 == 0) {
        at = a;
    } else if (o4 == 0) {
        at = b;
    } else {
        at = detail::ProperCrossing(a, b, c, d);
    }
    return {SegmentMeeting::Kind::Point, at, at};
}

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
