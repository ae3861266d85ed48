/*
 * Works out the points of a conductor between two terminals, either by routing it from the way the
 * terminals face or by laying its stored segments end to end. StoredConductorPath returns nothing
 * when the segments do not fit, which leaves the default route to be used. Both can yield points
 * that lie on a straight run, and WithoutRedundantPoints takes those out.
 */
#include "Host/convert/QetRouting.h"

#include <algorithm>
#include <cmath>

namespace morvane::host {

namespace {

constexpr double kGrid = 10.0;
constexpr double kStep = 10.0;
// How far a stored path may end from its terminal and still be taken.
constexpr double kStoredTolerance = 1.0;

double OnGrid(double value) {
    return std::round(value / kGrid) * kGrid;
}

// Out of the terminal by one step, the coordinate along the step put on the grid.
Point Extended(const QetDock& dock) {
    // Rounding makes the step between 5 and 15 units long: facing north from y = 47, 37 rounds to
    // 40, a step of 7.
    const Point& p = dock.at;
    switch (dock.facing) {
        case QetFacing::North:
            return {p.x, OnGrid(p.y - kStep)};
        case QetFacing::East:
            return {OnGrid(p.x + kStep), p.y};
        case QetFacing::South:
            return {p.x, OnGrid(p.y + kStep)};
        case QetFacing::West:
            return {OnGrid(p.x - kStep), p.y};
    }
    return p;
}

// The grid line at or before the middle of two coordinates, as QElectroTech finds it
// in whole scene units.
double MiddleGridLine(double a, double b) {
    // For 33 and 80 the halved sum is 56, and counting down gives 50. Counting down also moves
    // negative values away from zero, -56 to -60.
    long middle = static_cast<long>(std::floor(a + b + 0.5)) / 2;
    while (middle % static_cast<long>(kGrid) != 0) {
        --middle;
    }
    return static_cast<double>(middle);
}

bool Is(QetFacing facing, QetFacing a) {
    return facing == a;
}
bool IsEither(QetFacing facing, QetFacing a, QetFacing b) {
    return facing == a || facing == b;
}

}  // namespace

std::vector<Point> DefaultConductorPath(const QetDock& first, const QetDock& second) {
    using enum QetFacing;
    const Point firstOut = Extended(first);
    const Point secondOut = Extended(second);
    // The route is made from the end further left.
    const bool swapped = firstOut.x > secondOut.x;
    const QetDock& from = swapped ? second : first;
    const QetDock& to = swapped ? first : second;
    const Point& a = swapped ? secondOut : firstOut;
    const Point& b = swapped ? firstOut : secondOut;
    const QetFacing fa = from.facing;
    const QetFacing fb = to.facing;

    std::vector<Point> path{from.at, a};
    // Leaves `a` horizontally, changes height on a vertical grid line between the ends, and goes
    // on horizontally to `b`.
    const auto bridgeAcross = [&] {
        const double x = MiddleGridLine(a.x, b.x);
        path.insert(path.end(), {{x, a.y}, {x, b.y}});
    };
    // The same turned round: the crossing is a horizontal leg between the two heights.
    const auto bridgeAlong = [&] {
        const double y = MiddleGridLine(a.y, b.y);
        path.insert(path.end(), {{a.x, y}, {b.x, y}});
    };
    // From (100, 100) facing south to (200, 200) facing north, the steps end at (100, 110) and
    // (200, 190). The bridge lies at y = 150, adding (100, 150) and (200, 150).
    if (a.y < b.y) {
        // Down the folio.
        if ((Is(fa, North) && IsEither(fb, South, West)) || (Is(fa, East) && Is(fb, West))) {
            bridgeAcross();
        } else if ((Is(fa, South) && IsEither(fb, North, East)) || (Is(fa, West) && Is(fb, East))) {
            bridgeAlong();
        } else if (IsEither(fa, North, East) && IsEither(fb, North, East)) {
            path.push_back({b.x, a.y});
        } else {
            path.push_back({a.x, b.y});
        }
    } else {
        // Up the folio, or level.
        if ((Is(fa, West) && IsEither(fb, East, South)) || (Is(fa, North) && Is(fb, South))) {
            bridgeAlong();
        } else if ((Is(fa, East) && IsEither(fb, West, North)) ||
                   (Is(fa, South) && Is(fb, North))) {
            bridgeAcross();
        } else if (IsEither(fa, West, North) && IsEither(fb, West, North)) {
            path.push_back({a.x, b.y});
        } else {
            path.push_back({b.x, a.y});
        }
    }
    path.insert(path.end(), {b, to.at});
    // The route was built from the left end, so it is turned back to run from `first` to `second`.
    if (swapped) {
        std::reverse(path.begin(), path.end());
    }
    return path;
}

std::optional<std::vector<Point>> StoredConductorPath(const Point& first, const Point& second,
                                                      const std::vector<QetSegment>& segments) {
    if (segments.empty()) {
        return std::nullopt;
    }
    std::vector<Point> path{first};
    for (const QetSegment& segment : segments) {
        // The new point is complete before push_back can move the storage, so reading through
        // `last` is sound.
        const Point& last = path.back();
        path.push_back(segment.horizontal ? Point{last.x + segment.length, last.y}
                                          : Point{last.x, last.y + segment.length});
    }
    const Point& end = path.back();
    if (std::abs(end.x - second.x) > kStoredTolerance ||
        std::abs(end.y - second.y) > kStoredTolerance) {
        return std::nullopt;
    }
    // The last segment keeps its direction onto the terminal.
    if (path.size() > 2) {
        // A last horizontal segment ending at y = 50.4 for a terminal at y = 50 has its start
        // moved to 50 as well, so it stays level. With a single segment that start would be the
        // first terminal, which must not move.
        Point& before = path[path.size() - 2];
        (segments.back().horizontal ? before.y : before.x) =
            segments.back().horizontal ? second.y : second.x;
    }
    path.back() = second;
    return path;
}

std::vector<Point> WithoutRedundantPoints(const std::vector<Point>& path) {
    std::vector<Point> kept;
    for (const Point& point : path) {
        if (!kept.empty() && kept.back().x == point.x && kept.back().y == point.y) {
            continue;
        }
        if (kept.size() >= 2) {
            const Point& a = kept[kept.size() - 2];
            const Point& b = kept.back();
            // A positive product means both legs run the same way. In (0, 0), (10, 0), (5, 0) it
            // is negative, so the turning point stays.
            const bool straight =
                (a.x == b.x && b.x == point.x && (b.y - a.y) * (point.y - b.y) > 0) ||
                (a.y == b.y && b.y == point.y && (b.x - a.x) * (point.x - b.x) > 0);
            if (straight) {
                kept.back() = point;
                continue;
            }
        }
        kept.push_back(point);
    }
    return kept;
}

}  // namespace morvane::host
