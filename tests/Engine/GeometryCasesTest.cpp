/*
 * Checks distances and intersections between polylines, lines, circles and points on small shapes
 * whose answers can be worked out by hand. CrossingsOf and Distance wrap the out-parameter calls,
 * and the parameterised cases run each pair of polylines in both orders. Several tests ask for the
 * distance first and the crossings next, because the second answer must not depend on what the
 * first call left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/CircleGeometry.h"
#include "Engine/DrawingObject.h"
#include "Engine/LineGeometry.h"
#include "Engine/PathGeometry.h"
#include "Engine/PointGeometry.h"

namespace morvane::engine {
namespace {

using platform::Ref;

Ref<PolylineGeometry> Polyline(const std::vector<Point>& points) {
    return MakePolylineGeometry(points);
}

std::vector<Point> CrossingsOf(PathGeometry& path, const Ref<platform::Object>& other,
                               std::vector<bool>* flags = nullptr) {
    // Starts at an impossible count: if the call left it alone, the size check below would fail
    // and the loop would not run.
    std::int32_t count = -1;
    std::vector<double> xy;
    std::vector<bool> overlapEnds;
    path.Intersections(other, count, xy, overlapEnds);
    EXPECT_EQ(xy.size(), 2 * static_cast<std::size_t>(count));
    std::vector<Point> points;
    for (std::int32_t k = 0; k < count; ++k) {
        // The coordinates come flat, x before y, so {1, 0, 3, 0} with a count of 2 is (1, 0) and
        // (3, 0).
        points.push_back({xy[2 * k], xy[2 * k + 1]});
    }
    if (flags != nullptr) {
        *flags = overlapEnds;
    }
    return points;
}

// The two further results of DistanceTo are dropped; these tests compare the distance alone.
double Distance(PathGeometry& from, const Ref<platform::Object>& to) {
    double a = 0.0;
    double b = 0.0;
    return from.DistanceTo(to, a, b);
}

struct PairCase {
    std::string name;
    std::vector<Point> a;
    std::vector<Point> b;
    // The points of a's intersection list with b; empty: they do not meet.
    std::vector<Point> crossings;
    // One flag for each crossing, true where the point is an end of a shared stretch; empty stands
    // for all false.
    std::vector<bool> overlapEnds;
    // When they do not meet.
    double distance = 0.0;
};

class PairCases : public testing::TestWithParam<PairCase> {};

// Runs one pair through crossings and distance, and holds the two answers to each other: the
// distance is zero exactly when there are crossings.
TEST_P(PairCases, MeetWhereTheyShouldInBothOrders) {
    const PairCase& c = GetParam();
    const Ref<PolylineGeometry> a = Polyline(c.a);
    const Ref<PolylineGeometry> b = Polyline(c.b);

    std::vector<bool> flags;
    const std::vector<Point> crossings = CrossingsOf(*a, b, &flags);
    ASSERT_EQ(crossings.size(), c.crossings.size());
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        EXPECT_DOUBLE_EQ(crossings[k].x, c.crossings[k].x) << "point " << k;
        EXPECT_DOUBLE_EQ(crossings[k].y, c.crossings[k].y) << "point " << k;
    }
    EXPECT_EQ(flags,
              c.overlapEnds.empty() ? std::vector<bool>(crossings.size(), false) : c.overlapEnds);
    // Only the number is compared in the other order, since the points are listed along whichever
    // path is asked: CollinearOverlapReversed gives (3, 0) before (1, 0).
    EXPECT_EQ(CrossingsOf(*b, a).size(), crossings.size());
    // Asked right after the distance, as the scan asks them, they are the same.
    Distance(*a, b);
    EXPECT_EQ(CrossingsOf(*a, b), crossings);

    if (c.crossings.empty()) {
        EXPECT_DOUBLE_EQ(Distance(*a, b), c.distance);
        EXPECT_DOUBLE_EQ(Distance(*b, a), c.distance);
        // Looks redundant but guards NearMiss, whose gap of 1e-12 must not be rounded down to
        // contact.
        EXPECT_GT(Distance(*a, b), 0.0);
    } else {
        // Compared exactly, without tolerance: paths that meet are at distance zero, not merely
        // close to it.
        EXPECT_EQ(Distance(*a, b), 0.0);
        EXPECT_EQ(Distance(*b, a), 0.0);
    }
}

// Crossings are listed along a, whatever order b makes them in. In OrderedAlongTheConnector b
// meets a at (3, 0), then (1, 0), then on its last segment, which climbs 3 over 4 from (1, -1): it
// reaches y = 0 at x = 1 + 4/3 = 7/3 and x = 4 at y = 1.25. Sorted along a that is 1, 7/3, 3 and
// then the upright part. A shared stretch gives its two ends only, so OverlapOverAVertex does not
// list the vertex (1, 0), and paths that share a single point, as in CollinearEndToEnd, get no
// flag.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, PairCases,
    testing::Values(
        PairCase{"Crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, {{1, 1}}, {}},
        PairCase{"TJunction", {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, {{1, 0}}, {}},
        PairCase{"TouchingAtEnds", {{0, 0}, {1, 0}}, {{1, 0}, {2, 1}}, {{1, 0}}, {}},
        PairCase{
            "CollinearOverlap", {{0, 0}, {3, 0}}, {{1, 0}, {5, 0}}, {{1, 0}, {3, 0}}, {true, true}},
        PairCase{"CollinearOverlapReversed",
                 {{3, 0}, {0, 0}},
                 {{1, 0}, {5, 0}},
                 {{3, 0}, {1, 0}},
                 {true, true}},
        PairCase{"CollinearEndToEnd", {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}}, {}},
        PairCase{"CollinearApart", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, {}, {}, 1.0},
        PairCase{"Parallel", {{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, {}, {}, 1.0},
        PairCase{"VerticalAcrossHorizontal", {{0, -1}, {0, 1}}, {{-1, 0}, {1, 0}}, {{0, 0}}, {}},
        PairCase{"EndOnAVertex", {{0, 0}, {1, 1}, {2, 0}}, {{1, 1}, {1, 3}}, {{1, 1}}, {}},
        PairCase{"GrazingAVertex", {{0, 0}, {1, 1}, {2, 0}}, {{0, 1}, {2, 1}}, {{1, 1}}, {}},
        PairCase{"OverlapOverAVertex",
                 {{0, 0}, {1, 0}, {2, 0}, {2, 1}},
                 {{0.5, 0}, {1.5, 0}},
                 {{0.5, 0}, {1.5, 0}},
                 {true, true}},
        PairCase{"CrossingThenOverlap",
                 {{0, 0}, {4, 0}},
                 {{1, -1}, {1, 1}, {2, 0}, {3, 0}},
                 {{1, 0}, {2, 0}, {3, 0}},
                 {false, true, true}},
        PairCase{"OnADiagonalInDecimals",
                 {{0.1, 0.1}, {0.3, 0.3}},
                 {{0.2, 0.2}, {0.2, 1.0}},
                 {{0.2, 0.2}},
                 {}},
        PairCase{"NearMiss", {{0, 0}, {1, 0}}, {{0.5, 1e-12}, {0.5, 1}}, {}, {}, 1e-12},
        PairCase{"OrderedAlongTheConnector",
                 {{0, 0}, {4, 0}, {4, 4}},
                 {{3, -1}, {3, 1}, {1, 1}, {1, -1}, {5, 2}},
                 {{1, 0}, {7.0 / 3.0, 0}, {3, 0}, {4, 1.25}},
                 {}}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

TEST(OtherGeometries, PointOnOrOffAPolyline) {
    const Ref<PolylineGeometry> path = Polyline({{0, 0}, {2, 0}, {2, 2}});
    const auto onVertex = std::make_shared<PointGeometry>();
    // The vertex belongs to both segments but must be reported once.
    onVertex->Set(2, 0);
    EXPECT_EQ(Distance(*path, onVertex), 0.0);
    EXPECT_EQ(CrossingsOf(*path, onVertex), (std::vector<Point>{{2, 0}}));

    const auto off = std::make_shared<PointGeometry>();
    off->Set(1, 0.25);
    EXPECT_DOUBLE_EQ(Distance(*path, off), 0.25);
    EXPECT_TRUE(CrossingsOf(*path, off).empty());
}

// Both ends are equal, so the line has no direction to intersect with; it still has to touch the
// path once, from either side.
TEST(OtherGeometries, ZeroLengthLineActsAsAPoint) {
    const Ref<PolylineGeometry> path = Polyline({{0, 0}, {2, 0}});
    const auto line = std::make_shared<LineGeometry>();
    line->SetEnds(1, 0, 1, 0);
    EXPECT_EQ(Distance(*path, line), 0.0);
    EXPECT_EQ(Distance(*line, path), 0.0);
    EXPECT_EQ(line->CountIntersections(path), 1);
}

TEST(OtherGeometries, CircleOutline) {
    const Ref<PolylineGeometry> path = Polyline({{-2, 0}, {2, 0}});
    const auto circle = std::make_shared<CircleGeometry>();
    circle->SetCenterAndSize(0, 0, 2, 2, 0);  // diameters: radius 1
    // The path runs from left to right, so the crossing at -1 comes first.
    EXPECT_EQ(CrossingsOf(*path, circle), (std::vector<Point>{{-1, 0}, {1, 0}}));
    EXPECT_EQ(Distance(*path, circle), 0.0);

    // Only the centre moves and the radius stays 1, so the outline's lowest point is (0, 2), 2
    // above the path.
    circle->SetCenter(0, 3);
    EXPECT_DOUBLE_EQ(Distance(*path, circle), 2.0);
    double further = 0.0;
    EXPECT_DOUBLE_EQ(circle->MinDistanceFromPoint(0, 0, further), 2.0);

    // Wholly inside the outline: the distance is from its farthest vertex.
    circle->SetCenterAndSize(0, 0, 10, 10, 0);
    // The radius is now 5 and both ends of the path lie 2 from the centre, which leaves 5 - 2 = 3
    // to the outline.
    EXPECT_DOUBLE_EQ(Distance(*path, circle), 3.0);
    EXPECT_TRUE(CrossingsOf(*path, circle).empty());
}

TEST(OtherGeometries, RotatedEllipseMeetsAlongItsLongAxis) {
    const Ref<PolylineGeometry> path = Polyline({{-5, -5}, {5, 5}});
    const auto ellipse = std::make_shared<CircleGeometry>();
    // The sizes are diameters and the angle is 45 degrees, so the long half axis of 2 ends at
    // (±√2, ±√2), right on the path. The path starts at (-5, -5), which puts the negative crossing
    // first.
    ellipse->SetCenterAndSize(0, 0, 4, 1, std::atan2(1.0, 1.0));
    const std::vector<Point> crossings = CrossingsOf(*path, ellipse);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_NEAR(crossings[0].x, -std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(crossings[1].y, std::sqrt(2.0), 1e-12);
}

// Each step asks for a distance, changes one thing and then asks for crossings. Had the crossings
// been kept from the distance call without noticing the change, the old point would come back: (1,
// 0) instead of (2, 0) in the first step. The changes are a moved argument, another argument, an
// equal but separate argument, and a move of the geometry that is asked.
TEST(PathMembers, CrossingsAskedAfterADistanceAreThoseOfTheGeometryAskedNow) {
    const Ref<PolylineGeometry> connector = Polyline({{0, 0}, {4, 0}});
    const auto line = std::make_shared<LineGeometry>();
    line->SetEnds(1, -1, 1, 1);
    const Ref<PolylineGeometry> other = Polyline({{3, -1}, {3, 1}});

    ASSERT_EQ(Distance(*connector, line), 0.0);
    line->SetEnds(2, -1, 2, 1);
    EXPECT_EQ(CrossingsOf(*connector, line), (std::vector<Point>{{2, 0}})) << "the line moved";
    ASSERT_EQ(Distance(*connector, line), 0.0);
    EXPECT_EQ(CrossingsOf(*connector, other), (std::vector<Point>{{3, 0}})) << "another object";
    ASSERT_EQ(Distance(*connector, other), 0.0);
    EXPECT_EQ(CrossingsOf(*connector, Polyline({{3, -1}, {3, 1}})), (std::vector<Point>{{3, 0}}))
        << "the same vertices held by another object";
    // The roles are swapped here, so that the line is the one asked and the one that changes.
    ASSERT_EQ(Distance(*line, connector), 0.0);
    line->SetEnds(3.5, -1, 3.5, 1);
    EXPECT_EQ(CrossingsOf(*line, connector), (std::vector<Point>{{3.5, 0}}))
        << "the line itself moved";
}

TEST(PathMembers, ClosestPointAndDistanceFromAPoint) {
    const Ref<PolylineGeometry> path = Polyline({{0, 0}, {2, 0}, {2, 2}});
    double cx = 0.0;
    double cy = 0.0;
    double further = 0.0;
    // The nearest point is (2, 1) on the upright segment, and the last result is the distance to
    // it, 3 - 2 = 1.
    path->ClosestPoint(3, 1, cx, cy, further);
    EXPECT_EQ(cx, 2.0);
    EXPECT_EQ(cy, 1.0);
    EXPECT_EQ(further, 1.0);
    EXPECT_EQ(path->MinDistanceFromPoint(1, 0, further), 0.0);
    // Equally near two segments: the first along the path.
    path->ClosestPoint(3, -1, cx, cy, further);
    // Both segments are nearest at the corner they share, (2, 0), so the tie does not show in the
    // coordinates.
    EXPECT_EQ(cx, 2.0);
    EXPECT_EQ(cy, 0.0);
    // A path's own position is its first vertex.
    EXPECT_EQ(path->X(), 0.0);
    EXPECT_EQ(path->Y(), 0.0);
}

struct AlongCase {
    std::string name;
    Point from;
    double distance;
    platform::Along side;
    Point expected;
};

class PointAlongCases : public testing::TestWithParam<AlongCase> {};

// The walk starts from the point of the path nearest to the given one and follows the segments
// round corners.
TEST_P(PointAlongCases, WalksTheLengthAndStopsAtTheEnds) {
    const AlongCase& c = GetParam();
    const Ref<PolylineGeometry> path = Polyline({{0, 0}, {1, 0}, {1, 1}});
    double px = 0.0;
    double py = 0.0;
    path->PointAlong(c.from.x, c.from.y, c.distance, c.side, px, py);
    // The tolerance is for decimals that are not exact in binary: 0.7 less the 0.5 up to the
    // corner is not quite 0.2.
    EXPECT_NEAR(px, c.expected.x, 1e-15);
    EXPECT_NEAR(py, c.expected.y, 1e-15);
}

// RoundTheCorner uses 0.5 to reach (1, 0) and the remaining 0.2 upwards. BackToTheStart has only
// 0.5 of its 0.7 to walk and PastTheEnd only 0.1 of its 0.5, so both stop at an end.
// FromOffThePath first drops to (0.5, 0).
INSTANTIATE_TEST_SUITE_P(
    Walks, PointAlongCases,
    testing::Values(
        AlongCase{"RoundTheCorner", {0.5, 0}, 0.7, platform::Along::TowardEnd, {1, 0.2}},
        AlongCase{"BackToTheStart", {0.5, 0}, 0.7, platform::Along::TowardStart, {0, 0}},
        AlongCase{"PastTheEnd", {1, 0.9}, 0.5, platform::Along::TowardEnd, {1, 1}},
        AlongCase{"FromAVertex", {1, 0}, 0.25, platform::Along::TowardStart, {0.75, 0}},
        AlongCase{"FromOffThePath", {0.5, 0.3}, 0.25, platform::Along::TowardEnd, {0.75, 0}}),
    [](const testing::TestParamInfo<AlongCase>& info) { return info.param.name; });

TEST(LineMembers, AngleLengthAndCountingChangesNothing) {
    const auto line = std::make_shared<LineGeometry>();
    // The arguments are the start, the angle in radians and the length, so the far end is at x = 1
    // + 2 cos 1.
    line->SetFromPoint(1, 1, 1.0, 2.0);
    EXPECT_NEAR(line->Angle(), 1.0, 1e-15);
    EXPECT_NEAR(line->To().x, 1 + 2 * std::cos(1.0), 1e-15);
    EXPECT_EQ(line->X(), 1.0);
    EXPECT_EQ(line->Y(), 1.0);

    line->SetEnds(0, 0, -1, 0);
    // A line pointing straight left has angle +π, not -π.
    EXPECT_DOUBLE_EQ(line->Angle(), std::acos(-1.0));
    // The path goes up at x = -0.5 and comes back down through y = 0 at x = -0.35, both within the
    // line.
    const Ref<PolylineGeometry> path = Polyline({{-0.5, -1}, {-0.5, 1}, {-0.2, -1}});
    EXPECT_EQ(line->CountIntersections(path), 2);
    // Counting only reads the line, so its ends must be as they were set.
    EXPECT_EQ(line->From(), (Point{0, 0}));
    EXPECT_EQ(line->To(), (Point{-1, 0}));
}

// A manual preview whose pointer point is its start point asks for this angle.
TEST(LineMembers, ALineOfLengthZeroHasAngleZero) {
    LineGeometry line;
    line.SetEnds(0.06, 0.1, 0.06, 0.1);
    // A direction worked out by dividing by the length would be 0/0 here, and NaN equals nothing,
    // so this would fail.
    EXPECT_EQ(line.Angle(), 0.0);
}

}  // namespace
}  // namespace morvane::engine
