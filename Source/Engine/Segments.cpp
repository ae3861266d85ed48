/*
 * Works out where segments meet, how far apart they lie and where they cross a box or an ellipse.
 * Contact between segments is settled by the exact predicates first; rounded arithmetic then finds
 * nearest points only for those that are apart. Ellipse crossings come from a quadratic and lack
 * that exactness. A result at a segment's end is a copy of that end, not a recomputed point.
 */
#include "Engine/Segments.h"

#include <algorithm>
#include <cmath>

#include "Engine/Predicates.h"

namespace morvane::engine {

namespace detail {

// Collinear segments a-b and c-d (a != b): the shared stretch, if any. Along a
// line that is not perpendicular to the chosen axis, one coordinate fixes a point.
SegmentMeeting CollinearMeeting(Point a, Point b, Point c, Point d) {
    // A vertical a-b has one x for all its points, so y must order them instead.
    const bool byX = a.x != b.x;
    const auto key = [byX](Point p) { return byX ? p.x : p.y; };
    const auto lowest = [&](Point p, Point q) { return key(p) <= key(q) ? p : q; };
    const auto highest = [&](Point p, Point q) { return key(p) >= key(q) ? p : q; };
    // The stretch runs from the higher of the two low ends to the lower of the two high ends: x
    // from 0 to 4 and from 6 to 2 share 2 to 4.
    const Point low = key(lowest(a, b)) >= key(lowest(c, d)) ? lowest(a, b) : lowest(c, d);
    const Point high = key(highest(a, b)) <= key(highest(c, d)) ? highest(a, b) : highest(c, d);
    if (key(low) > key(high)) {
        return {};
    }
    if (key(low) == key(high)) {
        return {SegmentMeeting::Kind::Point, low, low};
    }
    // Low and high follow the axis; swapping them when a-b runs backwards keeps the result ordered
    // from a toward b.
    if (key(a) <= key(b)) {
        return {SegmentMeeting::Kind::Overlap, low, high};
    }
    return {SegmentMeeting::Kind::Overlap, high, low};
}

}  // namespace detail

namespace {

bool InBox(Point p, const Box& box) {
    return p.x >= box.min_corner().x && p.x <= box.max_corner().x && p.y >= box.min_corner().y &&
           p.y <= box.max_corner().y;
}

}  // namespace

Box SegmentBox(Point a, Point b) {
    return Box({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

double ParameterOn(Point a, Point b, Point p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    // Also reached when the squares of a tiny length underflow, which would otherwise divide by
    // zero.
    if (squared == 0.0) {
        return 0.0;
    }
    // Not clamped: for a (0,0), b (4,0) and p (6,3) this is 24 / 16 = 1.5, beyond b.
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared;
}

Point ClosestOnSegment(Point a, Point b, Point p, double& distance) {
    // Asked first because a rounded projection could leave a tiny distance for a point on the
    // segment.
    if (OnSegment(a, b, p)) {
        distance = 0.0;
        return p;
    }
    const double t = std::clamp(ParameterOn(a, b, p), 0.0, 1.0);
    Point q = t == 0.0 ? a : t == 1.0 ? b : Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    distance = std::hypot(p.x - q.x, p.y - q.y);
    return q;
}

double SegmentDistance(Point a, Point b, Point c, Point d, Point& nearest) {
    const SegmentMeeting meeting = Meet(a, b, c, d);
    if (meeting.kind != SegmentMeeting::Kind::None) {
        nearest = meeting.first;
        return 0.0;
    }
    // Segments that do not meet are nearest at an end of one of them, so four end-to-segment
    // distances suffice. On a tie the earlier candidate stays.
    double best = 0.0;
    nearest = ClosestOnSegment(a, b, c, best);
    double distance = 0.0;
    const Point fromD = ClosestOnSegment(a, b, d, distance);
    if (distance < best) {
        best = distance;
        nearest = fromD;
    }
    ClosestOnSegment(c, d, a, distance);
    if (distance < best) {
        best = distance;
        // The projection lies on c-d, but the caller wants the point on a-b, which is the end
        // itself.
        nearest = a;
    }
    ClosestOnSegment(c, d, b, distance);
    if (distance < best) {
        best = distance;
        nearest = b;
    }
    return best;
}

bool SegmentMeetsBox(Point a, Point b, const Box& box) {
    if (InBox(a, box) || InBox(b, box)) {
        return true;
    }
    const Point lo = box.min_corner();
    const Point hi = box.max_corner();
    if (std::max(a.x, b.x) < lo.x || std::min(a.x, b.x) > hi.x || std::max(a.y, b.y) < lo.y ||
        std::min(a.y, b.y) > hi.y) {
        return false;
    }
    // Both ends outside: the segment meets the box only by crossing its boundary.
    const Point corners[] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    // Overlapping ranges are not enough: (1,4) to (4,1) passes the corner of a box from (0,0) to
    // (2,2) without touching it.
    for (int i = 0; i < 4; ++i) {
        if (Meet(a, b, corners[i], corners[(i + 1) % 4]).kind != SegmentMeeting::Kind::None) {
            return true;
        }
    }
    return false;
}

OutlineMeeting MeetOutline(Point a, Point b, const CircleShape& outline) {
    // In the ellipse's own frame, scaled to a unit circle; the fraction t along
    // the segment is the same in both frames.
    const double cosR = std::cos(outline.rotation);
    const double sinR = std::sin(outline.rotation);
    const auto toUnit = [&](Point p) {
        const double dx = p.x - outline.centre.x;
        const double dy = p.y - outline.centre.y;
        return Point{(dx * cosR + dy * sinR) / (outline.a / 2.0),
                     (-dx * sinR + dy * cosR) / (outline.b / 2.0)};
    };
    const Point u0 = toUnit(a);
    const Point u1 = toUnit(b);
    const double dx = u1.x - u0.x;
    const double dy = u1.y - u0.y;
    const double qa = dx * dx + dy * dy;
    const double qb = 2.0 * (u0.x * dx + u0.y * dy);
    const double qc = u0.x * u0.x + u0.y * u0.y - 1.0;
    OutlineMeeting result;
    // Drops roots beyond the segment's ends.
    const auto take = [&](double t) {
        if (t >= 0.0 && t <= 1.0) {
            result.points[result.count++] =
                t == 0.0   ? a
                : t == 1.0 ? b
                           : Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        }
    };
    // A segment of no length meets the outline only if its point lies on it.
    if (qa == 0.0) {
        if (qc == 0.0) {
            take(0.0);
        }
        return result;
    }
    const double discriminant = qb * qb - 4.0 * qa * qc;
    if (discriminant < 0.0) {
        return result;
    }
    if (discriminant == 0.0) {
        // A tangent has one double root, taken once so that the point is not reported twice.
        take(-qb / (2.0 * qa));
        return result;
    }
    // The numerically stable pair of roots.
    const double q = -0.5 * (qb + std::copysign(std::sqrt(discriminant), qb));
    double t1 = q / qa;
    double t2 = qc / q;
    if (t1 > t2) {
        std::swap(t1, t2);
    }
    take(t1);
    take(t2);
    return result;
}

}  // namespace morvane::engine
