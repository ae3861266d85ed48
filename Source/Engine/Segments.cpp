#include "Engine/Segments.h"

#include <algorithm>
#include <cmath>

#include "Engine/Predicates.h"

namespace morvane::engine {

namespace {

// Collinear segments a-b and c-d (a != b): the shared stretch, if any. Along a
// line that is not perpendicular to the chosen axis, one coordinate fixes a point.
SegmentMeeting CollinearMeeting(Point a, Point b, Point c, Point d) {
    const bool byX = a.x != b.x;
    const auto key = [byX](Point p) { return byX ? p.x : p.y; };
    const auto lowest = [&](Point p, Point q) { return key(p) <= key(q) ? p : q; };
    const auto highest = [&](Point p, Point q) { return key(p) >= key(q) ? p : q; };
    const Point low = key(lowest(a, b)) >= key(lowest(c, d)) ? lowest(a, b) : lowest(c, d);
    const Point high = key(highest(a, b)) <= key(highest(c, d)) ? highest(a, b) : highest(c, d);
    if (key(low) > key(high)) {
        return {};
    }
    if (key(low) == key(high)) {
        return {SegmentMeeting::Kind::Point, low, low};
    }
    if (key(a) <= key(b)) {
        return {SegmentMeeting::Kind::Overlap, low, high};
    }
    return {SegmentMeeting::Kind::Overlap, high, low};
}

// The crossing of two segments that cross at an inner point of both.
Point ProperCrossing(Point a, Point b, Point c, Point d) {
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

bool InBox(Point p, const Box& box) {
    return p.x >= box.min_corner().x && p.x <= box.max_corner().x && p.y >= box.min_corner().y &&
           p.y <= box.max_corner().y;
}

}  // namespace

Box SegmentBox(Point a, Point b) {
    return Box({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

SegmentMeeting Meet(Point a, Point b, Point c, Point d) {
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
        return CollinearMeeting(a, b, c, d);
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
        at = ProperCrossing(a, b, c, d);
    }
    return {SegmentMeeting::Kind::Point, at, at};
}

double ParameterOn(Point a, Point b, Point p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    if (squared == 0.0) {
        return 0.0;
    }
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared;
}

Point ClosestOnSegment(Point a, Point b, Point p, double& distance) {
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
    const auto take = [&](double t) {
        if (t >= 0.0 && t <= 1.0) {
            result.points[result.count++] =
                t == 0.0   ? a
                : t == 1.0 ? b
                           : Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        }
    };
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
