#include "Batch/GapRoom.h"

#include <algorithm>
#include <cmath>

namespace morvane::batch {

namespace {

Point Minus(Point p, Point q) {
    return {p.x - q.x, p.y - q.y};
}

double Length(Point u) {
    return std::hypot(u.x, u.y);
}

// Relative to the lengths: converted drawings put vertices of a straight wire a rounding
// off the line.
constexpr double kStraight = 1e-9;

// Whether a segment of direction `next` carries on the way of `way` (not zero).
bool CarriesOn(Point way, Point next) {
    if (next.x == 0.0 && next.y == 0.0) {
        return true;
    }
    const double cross = way.x * next.y - way.y * next.x;
    const double dot = way.x * next.x + way.y * next.y;
    return dot > 0.0 && std::fabs(cross) <= kStraight * Length(way) * Length(next);
}

}  // namespace

Room RoomAt(std::span<const Point> vertices, std::size_t segment, Point at) {
    const std::size_t last = vertices.size() - 1;
    // A segment of no length has no way: the run is that of the first segment with one.
    std::size_t from = segment;
    std::size_t to = segment + 1;
    Point way = Minus(vertices[to], vertices[from]);
    while (way.x == 0.0 && way.y == 0.0 && (to < last || from > 0)) {
        if (to < last) {
            ++to;
        } else {
            --from;
        }
        way = Minus(vertices[to], vertices[from]);
    }
    while (from > 0 && CarriesOn(way, Minus(vertices[from], vertices[from - 1]))) {
        --from;
    }
    while (to < last && CarriesOn(way, Minus(vertices[to + 1], vertices[to]))) {
        ++to;
    }
    return {Length(Minus(at, vertices[from])) - kStroke, Length(Minus(vertices[to], at)) - kStroke,
            static_cast<std::uint32_t>(from)};
}

double FittingHalf(double before, double after, double half) {
    const double fitting = std::min({half, before, after});
    return fitting >= std::min(half, kLeastVisibleHalf) ? fitting : 0.0;
}

bool FitsOnSegment(std::span<const Point> vertices, std::size_t segment, Point at, double half) {
    const double reach = half + kStroke;
    const Point back = Minus(at, vertices[segment]);
    const Point on = Minus(vertices[segment + 1], at);
    return back.x * back.x + back.y * back.y >= reach * reach &&
           on.x * on.x + on.y * on.y >= reach * reach;
}

}  // namespace morvane::batch
