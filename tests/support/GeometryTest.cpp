/*
 * Checks the answers the fakes compute for themselves against figures worked out by hand. Each
 * test builds a World, takes its fakes from there and calls them as code under test would. Two
 * table-driven suites cover a connector's crossings and walks along it; the single tests cover
 * scripted answers, lines, pixel mapping and the factory's record of what it made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "support/World.h"

namespace morvane::fake {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The lists are flat x, y pairs. The test reads `other` as one segment, so it needs four numbers;
// empty `points` also means that the distance must be above zero.
struct CrossingCase {
    const char* name;
    std::vector<double> connector;
    std::vector<double> other;
    std::vector<double> points;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type.
void PrintTo(const CrossingCase& c, std::ostream* out) {
    *out << c.name;
}

class ConnectorCrossings : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(ConnectorCrossings, AreListedAlongTheConnectorAndTouchingIsDistanceZero) {
    const CrossingCase& c = GetParam();
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", c.connector);
    auto line = world.MakeLine("L1", c.other[0], c.other[1], c.other[2], c.other[3]);
    // Starts at a value that no case expects, so an untouched count fails.
    std::int32_t count = -1;
    std::vector<double> points;
    std::vector<bool> flags;
    w1.geometry->Intersections(line, count, points, flags);
    double a = 0;
    double b = 0;

    EXPECT_EQ(points, c.points);
    EXPECT_EQ(count, static_cast<std::int32_t>(c.points.size() / 2));
    EXPECT_EQ(flags.size(), static_cast<std::size_t>(count));
    if (c.points.empty()) {
        EXPECT_GT(w1.geometry->DistanceTo(line, a, b), 0.0);
    } else {
        EXPECT_EQ(w1.geometry->DistanceTo(line, a, b), 0.0);
    }
}

// OnAVertex meets the point shared by two segments, yet lists it once. The overlap from x = 3 to x
// = 4 gives both its ends, so the count is 2. JustShort misses by 1e-12 and must stay a miss. In
// OrderedAlongTheConnector the line, coming from (5, 3), meets (4, 2) first, but (2, 0) leads
// because the connector reaches it earlier.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectorCrossings,
    ::testing::Values(
        CrossingCase{"Crossing", {0, 0, 4, 0}, {1, -1, 1, 1}, {1, 0}},
        CrossingCase{"TJunction", {0, 0, 4, 0}, {2, 0, 2, 3}, {2, 0}},
        CrossingCase{"OnAVertex", {0, 0, 2, 0, 2, 2}, {1, 1, 3, -1}, {2, 0}},
        CrossingCase{"CollinearOverlap", {0, 0, 4, 0}, {3, 0, 6, 0}, {3, 0, 4, 0}},
        CrossingCase{"Parallel", {0, 0, 4, 0}, {0, 1, 4, 1}, {}},
        CrossingCase{"JustShort", {0, 0, 4, 0}, {1, 1e-12, 1, 1}, {}},
        CrossingCase{"OrderedAlongTheConnector", {0, 0, 4, 0, 4, 4}, {5, 3, 0, -2}, {2, 0, 4, 2}},
        CrossingCase{"ZeroLengthOnTheConnector", {0, 0, 4, 0}, {3, 0, 3, 0}, {3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectorGeometryFake, ScriptedAnswersWinOverTheComputedOnes) {
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 4, 0});
    auto line = world.MakeLine("L1", 1, -1, 1, 1);
    // Computed, this line would cross at (1, 0) with distance zero, so the results below can come
    // only from the script. An empty list is an answer too.
    w1.geometry->AnswerIntersections(line, {});
    w1.geometry->AnswerDistance(line, 0.5);
    std::int32_t count = -1;
    std::vector<double> points{9};
    std::vector<bool> flags;
    double a = 0;
    double b = 0;

    w1.geometry->Intersections(line, count, points, flags);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(points, IsEmpty());
    EXPECT_EQ(w1.geometry->DistanceTo(line, a, b), 0.5);
}

struct WalkCase {
    const char* name;
    double x;
    double y;
    double distance;
    platform::Along side;
    double px;
    double py;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.name;
}

class PointAlongTheConnector : public ::testing::TestWithParam<WalkCase> {};

TEST_P(PointAlongTheConnector, WalksFromTheNearestPointAndStopsAtTheEnds) {
    const WalkCase& c = GetParam();
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 4, 0, 4, 4});
    double px = 0;
    double py = 0;
    w1.geometry->PointAlong(c.x, c.y, c.distance, c.side, px, py);

    EXPECT_THAT(px, DoubleNear(c.px, 1e-12));
    EXPECT_THAT(py, DoubleNear(c.py, 1e-12));
}

// The path bends at (4, 0). RoundAVertex spends 0.5 reaching the bend and 0.5 going up, to (4,
// 0.5). StopsAtTheLastVertex starts 1 short of the end, so the rest of its 5 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointAlongTheConnector,
    ::testing::Values(WalkCase{"TowardEnd", 1, 0, 0.003, platform::Along::TowardEnd, 1.003, 0},
                      WalkCase{"TowardStart", 1, 0, 0.003, platform::Along::TowardStart, 0.997, 0},
                      WalkCase{"FromOffTheConnector", 2, 0.5, 1, platform::Along::TowardEnd, 3, 0},
                      WalkCase{"RoundAVertex", 3.5, 0, 1, platform::Along::TowardEnd, 4, 0.5},
                      WalkCase{"BackRoundAVertex", 4, 1, 2, platform::Along::TowardStart, 3, 0},
                      WalkCase{"StopsAtTheLastVertex", 4, 3, 5, platform::Along::TowardEnd, 4, 4},
                      WalkCase{"StopsAtTheFirstVertex", 1, 0, 5, platform::Along::TowardStart, 0,
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectorGeometryFake, ClosestPointAndDistanceComeFromTheVertices) {
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 4, 0, 4, 4});
    double cx = 0;
    double cy = 0;
    double further = 0;

    w1.geometry->ClosestPoint(5, 2, cx, cy, further);
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(w1.geometry->MinDistanceFromPoint(2, -3, further), 3);

    w1.geometry->closestPoint = [](double, double) { return Vertex{7, 8}; };
    w1.geometry->ClosestPoint(5, 2, cx, cy, further);
    EXPECT_EQ(cx, 7);
    EXPECT_EQ(cy, 8);
}

TEST(LineFake, KeepsTheAngleGivenAndWorksOutTheEnds) {
    World world;
    auto line = world.MakeLine("L1", 0, 0, 0, 0);
    line->SetFromPoint(1, 2, 3.1415927, 0.003);

    // Compared exactly: the angle must come back as given, not worked out again from the rounded
    // ends.
    EXPECT_EQ(line->Angle(), 3.1415927);
    EXPECT_EQ(line->x1, 1);
    EXPECT_THAT(line->x2, DoubleNear(1 - 0.003, 1e-9));
    EXPECT_THAT(line->y2, DoubleNear(2, 1e-9));

    // Setting the ends must drop the stored angle; the direction is then straight down, minus a
    // quarter turn.
    line->SetEnds(0, 0, 0, -2);
    EXPECT_FALSE(line->fromPoint);
    EXPECT_EQ(line->Angle(), -std::acos(0.0));
}

TEST(WindowFake, MapsPixelsWithYDownOnTheScreen) {
    World world;
    world.window->scale = 0.5;
    world.window->originX = 10;
    world.window->originY = 20;
    double x = 0;
    double y = 0;
    // x is 10 + 12 * 0.5 = 16; y is 20 - 4 * 0.5 = 18, subtracted because pixel rows grow
    // downwards.
    world.window->PixelToModel(12, 4, x, y);

    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 18);
}

TEST(GeometryFactoryFake, KeepsEveryGeometryItMadeInOrder) {
    World world;
    auto line = world.factory->CreateLine();
    auto point = world.factory->CreatePoint();
    auto circle = world.factory->CreateCircle();
    circle->SetCenterAndSize(1, 2, 0.006, 0.006, 0);
    double further = 0;
    point->Set(3, 4);

    EXPECT_THAT(world.factory->made, ElementsAre(platform::Ref<platform::Object>(line),
                                                 platform::Ref<platform::Object>(point),
                                                 platform::Ref<platform::Object>(circle)));
    EXPECT_EQ(world.factory->circles[0]->a, 0.006);
    EXPECT_EQ(point->DistanceTo(0, 0, further), 5);
    EXPECT_THAT(world.journal.CallsOn("Point#1"),
                ElementsAre("Point.Set(3, 4)", "Point.DistanceTo(0, 0)"));
}

TEST(GeometryFactoryFake, TellsWhichMadeGeometriesAreStillHeld) {
    World world;
    std::int32_t style = 0;
    // The line's reference is dropped at once and the point goes to the display, so neither may be
    // listed. The circle is listed only while `kept` refers to it, which shows that the factory's
    // own references do not count.
    world.factory->CreateLine();
    world.display->Add(world.factory->CreatePoint(), style, 2, 0);
    platform::Ref<platform::ICircle> kept = world.factory->CreateCircle();

    EXPECT_THAT(world.GeometriesHeldElsewhere(), ElementsAre("Circle#1"));
    kept.reset();
    EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
}

}  // namespace
}  // namespace morvane::fake
