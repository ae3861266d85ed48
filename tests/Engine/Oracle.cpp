/*
 * Computes reference answers for geometry tests by brute force. Orientation is the base: the sign
 * of a determinant in rational arithmetic, on which the point-on-segment, segment, path and box
 * tests build in turn. Every finite double is a rational number, so those signs carry no rounding.
 * Distances are the exception: they are worked in long double and are only close. Nothing is kept
 * between calls, and the random path generator advances the caller's engine, so the order of calls
 * decides which paths a seed gives.
 */
#include "Oracle.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>

namespace morvane::engine::oracle {

using boost::multiprecision::cpp_rational;

namespace {

struct ExactPoint {
    cpp_rational x;
    cpp_rational y;
};

// The conversion is exact for finite coordinates; NaN and infinity have no rational value.
ExactPoint Exact(Point p) {
    return {cpp_rational(p.x), cpp_rational(p.y)};
}

}  // namespace

int ExactOrientation(Point a, Point b, Point c) {
    const ExactPoint pa = Exact(a);
    const ExactPoint pb = Exact(b);
    const ExactPoint pc = Exact(c);
    // Positive when c lies to the left of the line from a to b: (0, 0), (1, 0), (0, 1) gives 1 * 1
    // - 0 * 0 = 1.
    const cpp_rational det = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    return det.sign();
}

bool ExactOnSegment(Point a, Point b, Point p) {
    return ExactOrientation(a, b, p) == 0 && std::min(a.x, b.x) <= p.x &&
           p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool ExactSegmentsMeet(Point a, Point b, Point c, Point d) {
    // The comparisons are strict, so boxes that merely touch go on to the exact tests.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)) {
        return false;
    }
    // Touching ends and collinear overlaps give a zero orientation, which the strict sign test
    // below rejects, so they are settled here.
    if (ExactOnSegment(a, b, c) || ExactOnSegment(a, b, d) || ExactOnSegment(c, d, a) ||
        ExactOnSegment(c, d, b)) {
        return true;
    }
    const int o1 = ExactOrientation(a, b, c);
    const int o2 = ExactOrientation(a, b, d);
    const int o3 = ExactOrientation(c, d, a);
    const int o4 = ExactOrientation(c, d, b);
    return o1 * o2 < 0 && o3 * o4 < 0;
}

bool ExactPathsMeet(const std::vector<Point>& p, const std::vector<Point>& q) {
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        for (std::size_t j = 0; j + 1 < q.size(); ++j) {
            if (ExactSegmentsMeet(p[i], p[i + 1], q[j], q[j + 1])) {
                return true;
            }
        }
    }
    return false;
}

bool ExactPathMeetsBox(const std::vector<Point>& path, const Box& box) {
    const Point lo = box.min_corner();
    const Point hi = box.max_corner();
    const auto inside = [&](Point p) {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    };
    if (std::any_of(path.begin(), path.end(), inside)) {
        return true;
    }
    // A path can pass right through the box with no vertex inside, but it must then cross the
    // outline. The first corner is repeated to close it.
    const std::vector<Point> outline = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, lo};
    return ExactPathsMeet(path, outline);
}

long double PathDistance(const std::vector<Point>& path, Point p) {
    // Stays infinite for a path of fewer than two points, which has no segment.
    long double best = INFINITY;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const long double ax = path[i].x;
        const long double ay = path[i].y;
        const long double dx = static_cast<long double>(path[i + 1].x) - ax;
        const long double dy = static_cast<long double>(path[i + 1].y) - ay;
        const long double squared = dx * dx + dy * dy;
        // A segment of length zero would divide by zero; t = 0 measures to its single point.
        long double t = squared == 0 ? 0 : ((p.x - ax) * dx + (p.y - ay) * dy) / squared;
        t = std::clamp(t, 0.0L, 1.0L);
        best = std::min(best, std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy)));
    }
    return best;
}

Point ExactCrossing(Point a, Point b, Point c, Point d) {
    const ExactPoint pa = Exact(a);
    const ExactPoint pb = Exact(b);
    const ExactPoint pc = Exact(c);
    const ExactPoint pd = Exact(d);
    const cpp_rational rx = pb.x - pa.x;
    const cpp_rational ry = pb.y - pa.y;
    const cpp_rational sx = pd.x - pc.x;
    const cpp_rational sy = pd.y - pc.y;
    // The segments must not be parallel, or the divisor is zero. For (0, 0)-(2, 2) and (0, 2)-(2,
    // 0), t = -4 / -8 = 1/2, which gives (1, 1).
    const cpp_rational t = ((pc.x - pa.x) * sy - (pc.y - pa.y) * sx) / (rx * sy - ry * sx);
    return {static_cast<double>(pa.x + t * rx), static_cast<double>(pa.y + t * ry)};
}

std::vector<Point> RandomPath(std::mt19937_64& random, Coordinates coordinates,
                              std::size_t vertices, double extent) {
    std::uniform_real_distribution<double> real(0.0, extent);
    // Both ends are included and a fraction in extent is dropped. An extent below 1 leaves a
    // single grid point, so the loop could not reach a second vertex.
    std::uniform_int_distribution<int> grid(0, static_cast<int>(extent));
    std::vector<Point> path;
    while (path.size() < vertices) {
        const Point p = coordinates == Coordinates::Grid ? Point{static_cast<double>(grid(random)),
                                                                 static_cast<double>(grid(random))}
                                                         : Point{real(random), real(random)};
        // A repeat of the last vertex is drawn again, so no segment has length zero; a path may
        // still return to an earlier vertex.
        if (path.empty() || !(path.back() == p)) {
            path.push_back(p);
        }
    }
    return path;
}

}  // namespace morvane::engine::oracle
