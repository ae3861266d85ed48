#include "Batch/Meeting.h"

#include <optional>

namespace morvane::batch {

namespace {

// The distinct vertices on either side of a point of a path; none past an end.
struct Around {
    std::optional<Point> before;
    std::optional<Point> after;

    bool AtEnd() const { return !before || !after; }
};

[[gnu::always_inline]] inline Around AroundPoint(std::span<const Point> path, std::size_t segment,
                                                 Point at) {
    const std::size_t last = path.size() - 1;
    std::size_t vertex = 0;
    if (at == path[segment]) {
        vertex = segment;
    } else if (at == path[segment + 1]) {
        vertex = segment + 1;
    } else {
        return {path[segment], path[segment + 1]};
    }
    Around around;
    for (std::size_t k = vertex; k-- > 0;) {
        if (path[k] != at) {
            around.before = path[k];
            break;
        }
    }
    for (std::size_t k = vertex + 1; k <= last; ++k) {
        if (path[k] != at) {
            around.after = path[k];
            break;
        }
    }
    return around;
}

Point Minus(Point p, Point q) {
    return {p.x - q.x, p.y - q.y};
}

double Cross(Point u, Point v) {
    return u.x * v.y - u.y * v.x;
}

double Dot(Point u, Point v) {
    return u.x * v.x + u.y * v.y;
}

bool SameWay(Point u, Point v) {
    return Cross(u, v) == 0.0 && Dot(u, v) > 0.0;
}

// w seen from u: (along u, across u), so that u itself lies at angle 0.
Point InFrameOf(Point u, Point w) {
    return {Dot(u, w), Cross(u, w)};
}

// 0 for angles in [0, pi), 1 for [pi, 2 pi).
int HalfOf(Point w) {
    return (w.y < 0.0 || (w.y == 0.0 && w.x < 0.0)) ? 1 : 0;
}

// Whether r lies strictly inside the turn from u counter-clockwise to v; r is not along u.
[[gnu::always_inline]] inline bool InTurn(Point u, Point v, Point r) {
    const Point rr = InFrameOf(u, r);
    const Point vv = InFrameOf(u, v);
    const int hr = HalfOf(rr);
    const int hv = HalfOf(vv);
    return hr < hv || (hr == hv && Cross(rr, vv) > 0.0);
}

}  // namespace

MeetingKind Classify(std::span<const Point> a, std::size_t segmentA, std::span<const Point> b,
                     std::size_t segmentB, Point at) {
    const Around onA = AroundPoint(a, segmentA, at);
    const Around onB = AroundPoint(b, segmentB, at);
    if (onA.AtEnd() && onB.AtEnd()) {
        return MeetingKind::SharedEnd;
    }
    if (onA.AtEnd() || onB.AtEnd()) {
        return MeetingKind::TJoint;
    }
    const Point a1 = Minus(*onA.before, at);
    const Point a2 = Minus(*onA.after, at);
    const Point b1 = Minus(*onB.before, at);
    const Point b2 = Minus(*onB.after, at);
    if (SameWay(a1, b1) || SameWay(a1, b2) || SameWay(a2, b1) || SameWay(a2, b2)) {
        return MeetingKind::Overlap;
    }
    // b crosses a when its two sides of the point lie in different turns between a's.
    return InTurn(a1, a2, b1) != InTurn(a1, a2, b2) ? MeetingKind::Crossing : MeetingKind::Touch;
}

namespace detail {

Point DirectionAtVertex(std::span<const Point> path, std::size_t segment, Point at) {
    const Around around = AroundPoint(path, segment, at);
    const Point from = around.before.value_or(at);
    const Point to = around.after.value_or(at);
    if (from == to) {
        return Minus(path[segment + 1], path[segment]);
    }
    return Minus(to, from);
}

}  // namespace detail

}  // namespace morvane::batch
