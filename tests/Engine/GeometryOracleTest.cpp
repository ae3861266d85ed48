/*
 * Compares polyline geometry with slow reference answers, from brute-force loops over segments and
 * the exact tests in the oracle helpers. Random paths are built from fixed seeds, and the same
 * vertices go both to the geometry and to the reference. Grid paths test the touching and
 * overlapping cases, where only the yes or no of a meeting and the distance are compared; random
 * doubles test the crossing points and their order. Long paths repeat the comparison at sizes
 * where a segment index matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "Engine/DrawingObject.h"
#include "Engine/PathGeometry.h"
#include "Engine/PointGeometry.h"
#include "Engine/Segments.h"
#include "Oracle.h"

namespace morvane::engine {
namespace {

using oracle::Coordinates;
using platform::Ref;

Ref<PolylineGeometry> Polyline(const std::vector<Point>& points) {
    return MakePolylineGeometry(points);
}

// Drops the overlap flags: the references here have none to compare with.
std::vector<Point> CrossingsOf(PathGeometry& path, const Ref<platform::Object>& other) {
    std::int32_t count = 0;
    std::vector<double> xy;
    std::vector<bool> flags;
    path.Intersections(other, count, xy, flags);
    std::vector<Point> points;
    for (std::int32_t k = 0; k < count; ++k) {
        points.push_back({xy[2 * k], xy[2 * k + 1]});
    }
    return points;
}

double Distance(PathGeometry& from, const Ref<platform::Object>& to) {
    double a = 0.0;
    double b = 0.0;
    return from.DistanceTo(to, a, b);
}

// Without a meeting, the nearest pair of two polylines has a vertex in it.
long double BruteDistance(const std::vector<Point>& p, const std::vector<Point>& q) {
    // Valid only for paths that do not meet. Two crossing segments can have every vertex well away
    // from the other path, and the result would then be above 0 although the true distance is 0.
    // Callers therefore check for a meeting first or use paths that are apart by construction.
    long double best = INFINITY;
    for (const Point& v : p) {
        best = std::min(best, oracle::PathDistance(q, v));
    }
    for (const Point& v : q) {
        best = std::min(best, oracle::PathDistance(p, v));
    }
    return best;
}

// The proper crossings of two general-position polylines, in order along p.
std::vector<Point> BruteCrossings(const std::vector<Point>& p, const std::vector<Point>& q) {
    // Segment index on p, position within that segment, and the point itself; the first two give
    // the order along p.
    std::vector<std::tuple<std::size_t, double, Point>> found;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        for (std::size_t j = 0; j + 1 < q.size(); ++j) {
            // A crossing exactly at a vertex would be found once for each adjoining segment and
            // listed twice. This is why the function is used for random coordinates and not for
            // the grid.
            if (oracle::ExactSegmentsMeet(p[i], p[i + 1], q[j], q[j + 1])) {
                const Point at = oracle::ExactCrossing(p[i], p[i + 1], q[j], q[j + 1]);
                found.emplace_back(i, ParameterOn(p[i], p[i + 1], at), at);
            }
        }
    }
    // Compares index and position only, so the points themselves need no ordering.
    std::sort(found.begin(), found.end(), [](const auto& l, const auto& r) {
        return std::tie(std::get<0>(l), std::get<1>(l)) < std::tie(std::get<0>(r), std::get<1>(r));
    });
    std::vector<Point> points;
    for (const auto& entry : found) {
        points.push_back(std::get<2>(entry));
    }
    return points;
}

void ExpectSamePoints(const std::vector<Point>& actual, const std::vector<Point>& expected,
                      double tolerance) {
    // A fatal failure leaves only this helper; the calling test goes on with its next round.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, tolerance) << "point " << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, tolerance) << "point " << k;
    }
}

// On a small grid most pairs touch, overlap or share vertices: the distance must
// be exactly 0.0 precisely when exact arithmetic says they meet, in both orders.
TEST(GeometryOracle, DistanceIsZeroExactlyWhenTheyMeetOnAGrid) {
    // A fixed seed lets the pair number printed on failure lead back to the same pair in a rerun.
    std::mt19937_64 random(11);
    int meeting = 0;
    for (int k = 0; k < 600; ++k) {
        // The third argument cycles through 2 to 7 for p and 2 to 5 for q, a pattern that repeats
        // every 12 pairs.
        const std::vector<Point> p = oracle::RandomPath(random, Coordinates::Grid, 2 + k % 6, 6);
        const std::vector<Point> q = oracle::RandomPath(random, Coordinates::Grid, 2 + k % 4, 6);
        const Ref<PolylineGeometry> a = Polyline(p);
        const Ref<PolylineGeometry> b = Polyline(q);
        const bool meets = oracle::ExactPathsMeet(p, q);
        meeting += meets;
        // The comparison with 0.0 is meant to be exact: a tiny positive distance for a touching
        // pair is a failure, and so is a zero for a pair that is merely close.
        ASSERT_EQ(Distance(*a, b) == 0.0, meets) << "pair " << k;
        ASSERT_EQ(Distance(*b, a) == 0.0, meets) << "pair " << k;
        ASSERT_EQ(CrossingsOf(*a, b).empty(), !meets) << "pair " << k;
        if (!meets) {
            EXPECT_NEAR(Distance(*a, b), static_cast<double>(BruteDistance(p, q)), 1e-12);
        }
    }
    // Both answers must have been exercised.
    EXPECT_GT(meeting, 100);
    // Of the 600 pairs, more than 100 must meet and more than 10 must be apart, or one side of the
    // comparison would hardly be tested.
    EXPECT_LT(meeting, 590);
}

TEST(GeometryOracle, CrossingPointsInOrderAtRandomDoubles) {
    std::mt19937_64 random(12);
    for (int k = 0; k < 300; ++k) {
        const std::vector<Point> p = oracle::RandomPath(random, Coordinates::Random, 8, 10.0);
        const std::vector<Point> q = oracle::RandomPath(random, Coordinates::Random, 6, 10.0);
        // Points are compared position by position, so a right set in the wrong order along p
        // fails too.
        ExpectSamePoints(CrossingsOf(*Polyline(p), Polyline(q)), BruteCrossings(p, q), 1e-12);
    }
}

// A random walk long enough to be indexed, against short lines and points.
TEST(GeometryOracle, LongConnectorAgainstShortLinesAndPoints) {
    std::mt19937_64 random(13);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<Point> walk{{0, 0}};
    for (int i = 0; i < 3000; ++i) {
        // Braced initialisers are evaluated left to right, so the x step is drawn before the y
        // step, and the new point is complete before push_back may move the storage.
        walk.push_back({walk.back().x + step(random), walk.back().y + step(random)});
    }
    const Ref<PolylineGeometry> connector = Polyline(walk);
    // Queries are drawn from the walk's own bounding box, so that they fall among its segments
    // rather than far outside.
    const Box range = connector->GetPath().Envelope();
    std::uniform_real_distribution<double> x(range.min_corner().x, range.max_corner().x);
    std::uniform_real_distribution<double> y(range.min_corner().y, range.max_corner().y);

    for (int k = 0; k < 200; ++k) {
        const Point from{x(random), y(random)};
        const std::vector<Point> line{from, {from.x + 8 * step(random), from.y + 8 * step(random)}};
        const std::vector<Point> expected = BruteCrossings(walk, line);
        // The tolerance is wider than for the short paths, 1e-9 against 1e-12.
        ExpectSamePoints(CrossingsOf(*connector, Polyline(line)), expected, 1e-9);
        const double distance = Distance(*connector, Polyline(line));
        // BruteDistance holds only without a meeting, so a pair that crosses is checked against
        // exactly 0 instead.
        if (expected.empty()) {
            EXPECT_NEAR(distance, static_cast<double>(BruteDistance(walk, line)), 1e-12);
        } else {
            EXPECT_EQ(distance, 0.0);
        }
    }
    for (int k = 0; k < 500; ++k) {
        const Point p{x(random), y(random)};
        double cx = 0.0;
        double cy = 0.0;
        double further = 0.0;
        connector->ClosestPoint(p.x, p.y, cx, cy, further);
        const long double expected = oracle::PathDistance(walk, p);
        // Three checks together prove the answer: the reported distance is the shortest one, the
        // reported point lies at that distance, and the point is on the walk. Either of the first
        // two alone could pass with a point that is off the path.
        EXPECT_NEAR(further, static_cast<double>(expected), 1e-12);
        EXPECT_NEAR(std::hypot(cx - p.x, cy - p.y), static_cast<double>(expected), 1e-12);
        EXPECT_LT(oracle::PathDistance(walk, {cx, cy}), 1e-12);
    }
    // A vertex of the walk is on it exactly.
    const auto vertex = std::make_shared<PointGeometry>();
    vertex->Set(walk[1234].x, walk[1234].y);
    // No tolerance here, since the point's coordinates are copies of the vertex's.
    EXPECT_EQ(Distance(*connector, vertex), 0.0);
}

TEST(GeometryOracle, TwoLongPathsApartAndCrossing) {
    std::mt19937_64 random(14);
    std::uniform_real_distribution<double> wobble(-0.4, 0.4);
    std::vector<Point> lower;
    std::vector<Point> upper;
    for (int i = 0; i < 400; ++i) {
        lower.push_back({i * 0.5, wobble(random)});
        // Lower stays within 0.4 of y = 0 and upper within 0.4 of y = 1, so at least 0.2 lies
        // between them and BruteDistance applies.
        upper.push_back({i * 0.5 + 0.25, 1.0 + wobble(random)});
    }
    const long double expected = BruteDistance(lower, upper);
    EXPECT_NEAR(Distance(*Polyline(lower), Polyline(upper)), static_cast<double>(expected), 1e-12);
    EXPECT_NEAR(Distance(*Polyline(upper), Polyline(lower)), static_cast<double>(expected), 1e-12);

    std::vector<Point> diagonal;
    for (int i = 0; i < 300; ++i) {
        // Climbs from about -3 to about 6 and passes y = 0 near x = 70, well inside the span of
        // lower, so the two must cross.
        diagonal.push_back({i * 0.7, -3.0 + i * 0.03 + 0.1 * wobble(random)});
    }
    ExpectSamePoints(CrossingsOf(*Polyline(lower), Polyline(diagonal)),
                     BruteCrossings(lower, diagonal), 1e-9);
    EXPECT_EQ(Distance(*Polyline(diagonal), Polyline(lower)), 0.0);
}

TEST(GeometryOracle, PointAlongMatchesAWalkOverTheVertices) {
    std::mt19937_64 random(15);
    const std::vector<Point> path = oracle::RandomPath(random, Coordinates::Random, 60, 10.0);
    const Ref<PolylineGeometry> geometry = Polyline(path);
    // Length along the path up to each vertex, kept in long double so that the reference adds
    // little rounding of its own.
    std::vector<long double> at{0};
    for (std::size_t i = 1; i < path.size(); ++i) {
        at.push_back(at.back() + std::hypot(static_cast<long double>(path[i].x) - path[i - 1].x,
                                            static_cast<long double>(path[i].y) - path[i - 1].y));
    }
    std::uniform_int_distribution<std::size_t> vertex(0, path.size() - 1);
    std::uniform_real_distribution<double> distance(0.0, 20.0);
    for (int k = 0; k < 300; ++k) {
        const std::size_t i = vertex(random);
        const double d = distance(random);
        const bool forward = k % 2 == 0;
        long double target = forward ? at[i] + d : at[i] - d;
        // A walk past either end stops there, as PointAlong is expected to do.
        target = std::clamp(target, 0.0L, at.back());
        std::size_t s = 0;
        // The bound keeps s + 1 a valid vertex even when the target is the full length. The strict
        // comparison leaves a target exactly on a vertex in the segment before it, where t is 1.
        while (s + 2 < path.size() && at[s + 1] < target) {
            ++s;
        }
        // Relies on neighbouring vertices being distinct, or the segment length would be 0.
        const long double t = (target - at[s]) / (at[s + 1] - at[s]);
        const long double ex =
            path[s].x + t * (static_cast<long double>(path[s + 1].x) - path[s].x);
        const long double ey =
            path[s].y + t * (static_cast<long double>(path[s + 1].y) - path[s].y);
        double px = 0.0;
        double py = 0.0;
        // Starting at a vertex makes the starting length known, at[i]; another point would first
        // have to be projected onto the path.
        geometry->PointAlong(path[i].x, path[i].y, d,
                             forward ? platform::Along::TowardEnd : platform::Along::TowardStart,
                             px, py);
        EXPECT_NEAR(px, static_cast<double>(ex), 1e-9) << "from vertex " << i << " by " << d;
        EXPECT_NEAR(py, static_cast<double>(ey), 1e-9) << "from vertex " << i << " by " << d;
    }
}

}  // namespace
}  // namespace morvane::engine
