/*
 * Tests the helpers that choose a point on a connector and the angle across a gap, using fake
 * platform objects in place of real geometry. A test scripts the intersections or makes a named
 * member fail, calls one helper, and then looks at the answer, the reports and the geometries
 * still held. On failure a helper answers no point, null or zero and reports under its own name,
 * so a failure inside a nested helper can give two reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AnalysisTesting.h"
#include "analysis/ConnectorGeometry.h"
#include "analysis/GapMath.h"
#include "platform/ControlSites.h"
#include "state/GappingContext.h"
#include "state/GappingState.h"
#include "support/World.h"

namespace morvane::test {
namespace {

using platform::ErrorNumber;

// The helpers on the recording fake: a connector along the x axis from 0 to 40,
// bound by hand so that the journal holds only what the helper does.
class GeometryHelpers : public ::testing::Test {
  protected:
    // The connector, the line and the site are made by the member initialisers, before this body.
    // Clearing the journal comes last so that their construction leaves nothing in it.
    GeometryHelpers() {
        state.m_oGeometry = wire.geometry;
        state.m_oGeomFactory = world.factory;
        world.journal.Clear();
    }

    void PointerAt(double x, double y) {
        world.mouseControl->pointerX = x;
        world.mouseControl->pointerY = y;
    }

    // The order of these members matters: site, wire and other are made from world, and context
    // refers to state and site, so each must come after what it uses.
    fake::World world;
    GappingState state;
    GappingSite site = world.Site();
    GappingContext context{state, site};
    ConnectorGeometry geometry{context};
    fake::ConnectorParts wire = world.MakeConnector("W1", {0, 0, 40, 0});
    // Crosses the connector at (1, 0), yet tests script answers such as (3, 0): the intersections
    // come from AnswerIntersections, not from these coordinates.
    platform::Ref<fake::Line> other = world.MakeLine("L1", 1, -1, 1, 1);
};

struct ChoiceCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold nothing but
    // letters, digits and underscores.
    std::string name;
    // A flat list of x, y pairs: {5, 0, 0, 3, -4, 0} means (5, 0), (0, 3) and (-4, 0).
    std::vector<double> intersections;
    double pointerX, pointerY;
    double x, y;
};

class IntersectionChoice : public GeometryHelpers,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(IntersectionChoice, TakesTheOnlyOneOrTheFirstNearestThePointer) {
    const ChoiceCase& c = GetParam();
    wire.geometry->AnswerIntersections(other, c.intersections);
    PointerAt(c.pointerX, c.pointerY);

    EXPECT_EQ(geometry.GetIntersectionPoint(other), (platform::Point{c.x, c.y}));
    EXPECT_TRUE(world.reporter->reports.empty());
    EXPECT_TRUE(world.GeometriesHeldElsewhere().empty()) << "the pointer point was kept";
}

// From the pointer at (0, 0) the second case measures 5, 3 and 4 and takes (0, 3). In the tie both
// distances are 1 and the earlier point wins, so a later point must be strictly nearer to replace
// it. For the overlap from 2 to 6 with the pointer at 5, the distances are 3 and 1, which gives
// the end at 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectionChoice,
    ::testing::Values(ChoiceCase{"OneWhereverThePointerIs", {3, 0}, 100, 100, 3, 0},
                      ChoiceCase{"AtFiveThreeFourTheSecond", {5, 0, 0, 3, -4, 0}, 0, 0, 0, 3},
                      ChoiceCase{"TwoEquallyNearTheFirst", {1, 0, -1, 0}, 0, 0, 1, 0},
                      ChoiceCase{
                          "TheLastWhenItIsNearest", {10, 0, 20, 0, 30, 0, 40, 0}, 39, 1, 40, 0},
                      ChoiceCase{"ACollinearOverlapsNearerEnd", {2, 0, 6, 0}, 5, 0, 6, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(GeometryHelpers, OneIntersectionNeedsNoPointerPoint) {
    wire.geometry->AnswerIntersections(other, {3, 0});
    EXPECT_EQ(geometry.GetIntersectionPoint(other), (platform::Point{3, 0}));
    // With a single candidate there is nothing to compare, so the factory is not asked for a
    // pointer point.
    EXPECT_TRUE(world.factory->points.empty());
}

TEST_F(GeometryHelpers, SeveralIntersectionsAreMeasuredFromAPointAtThePointer) {
    wire.geometry->AnswerIntersections(other, {5, 0, 0, 3});
    PointerAt(0.25, 0.5);
    EXPECT_EQ(geometry.GetIntersectionPoint(other), (platform::Point{0, 3}));
    // One point at the pointer serves both measurements, about 4.78 to (5, 0) and 2.51 to (0, 3).
    ASSERT_EQ(world.factory->points.size(), 1u);
    EXPECT_EQ(world.factory->points[0]->x, 0.25);
    EXPECT_EQ(world.factory->points[0]->y, 0.5);
}

TEST_F(GeometryHelpers, NoIntersectionGivesTheConnectorsPointNearestTheOthersPosition) {
    // This point comes from the same factory and takes index 0 in its list, so the one made by the
    // helper is found at index 1.
    const platform::Ref<platform::IPoint> point = world.factory->CreatePoint();
    point->Set(10, 20);
    world.journal.Clear();

    // The connector lies on the x axis from 0 to 40, so the point on it nearest to (10, 20) is
    // (10, 0).
    EXPECT_EQ(geometry.GetIntersectionPoint(point), (platform::Point{10, 0}));
    // The closest point is made as a point of its own.
    ASSERT_EQ(world.factory->points.size(), 2u);
    EXPECT_EQ(world.factory->points[1]->x, 10);
    EXPECT_EQ(world.factory->points[1]->y, 0);
    EXPECT_TRUE(world.reporter->reports.empty());
}

// A loop position held in 16 bits used to overflow past 16383 intersections.
TEST_F(GeometryHelpers, ChoosesAmongMoreThan16383Intersections) {
    // 20000 points make 40000 numbers, and the last pair starts at index 39998, beyond the 32767 a
    // signed 16-bit value can hold.
    std::vector<double> points;
    for (int k = 0; k < 20000; ++k) {
        points.insert(points.end(), {static_cast<double>(k) * 0.001, 0});
    }
    wire.geometry->AnswerIntersections(other, points);
    // Placed above the last point, so the right answer is reached only by going through the whole
    // list.
    PointerAt(19.999, 0.5);

    // Written as the same product that built the list, because the comparison is exact and a
    // decimal literal could differ in its last bit.
    EXPECT_EQ(geometry.GetIntersectionPoint(other), (platform::Point{19999 * 0.001, 0}));
    EXPECT_TRUE(world.reporter->reports.empty());
}

struct IntersectionFailureCase {
    std::string name;
    std::string member;
    // Counted from 1: with 3, the first two calls of the member succeed and the third fails.
    std::int32_t onCall;
    std::vector<double> intersections;
};

class IntersectionFailure : public GeometryHelpers,
                            public ::testing::WithParamInterface<IntersectionFailureCase> {};

TEST_P(IntersectionFailure, IsReportedOnceAndAnswersNoPoint) {
    const IntersectionFailureCase& c = GetParam();
    wire.geometry->AnswerIntersections(other, c.intersections);
    world.journal.FailOn(c.member, Number(ErrorNumber::InvalidCall)).OnCall(c.onCall);

    EXPECT_EQ(geometry.GetIntersectionPoint(other), std::nullopt);
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "GetIntersectionPoint")}));
    EXPECT_TRUE(world.GeometriesHeldElsewhere().empty());
}

// Each case breaks a different step, and its intersections steer the helper there. The other
// object's position is needed when the list is empty, and the pointer when there are several
// points. In the last case two distances have already been measured when the third fails, and the
// nearest so far must not be returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectionFailure,
    ::testing::Values(
        IntersectionFailureCase{
            "TheIntersectionList", "ConnectorGeometry.Intersections", 1, {3, 0}},
        IntersectionFailureCase{"TheOthersPosition", "Line.Y", 1, {}},
        IntersectionFailureCase{"ThePointer", "MouseControl.PointerY", 1, {1, 0, 2, 0}},
        IntersectionFailureCase{"ALaterDistance", "Point.DistanceTo", 3, {1, 0, 2, 0, 3, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GeometryHelpers, OtherWithoutAPositionCannotBeHandledWithoutAnIntersection) {
    // No intersections are scripted for this object, so the helper falls back to reading its
    // position, which a plain object does not have.
    const auto plain = world.MakePlainObject("P1");
    EXPECT_EQ(geometry.GetIntersectionPoint(plain), std::nullopt);
    EXPECT_EQ(world.reporter->reports,
              (std::vector<fake::Report>{
                  Raised(ErrorNumber::MemberNotSupported, "GetIntersectionPoint")}));
}

TEST_F(GeometryHelpers, FailingClosestPointIsReportedByBothHelpers) {
    wire.geometry->AnswerIntersections(other, {});
    world.journal.FailOn("ConnectorGeometry.ClosestPoint", Number(ErrorNumber::InvalidCall));
    EXPECT_EQ(geometry.GetIntersectionPoint(other), std::nullopt);
    // The order follows the calls: FindClosestPoint reports the injected failure and answers null,
    // then GetIntersectionPoint reports the missing object when it tries to use that answer.
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "FindClosestPoint"),
                                   Raised(ErrorNumber::ObjectNotSet, "GetIntersectionPoint")}));
}

TEST_F(GeometryHelpers, ClosestPointIsANewPointTheCallerOwns) {
    const platform::Ref<platform::IPoint> point = geometry.FindClosestPoint(12.5, -3);
    ASSERT_NE(point, nullptr);
    // Compares identity, not coordinates: the caller receives the very point the factory made, and
    // the count below shows that no second one was created.
    EXPECT_TRUE(platform::SameObject(point, world.factory->points.at(0)));
    EXPECT_EQ(world.factory->points.at(0)->x, 12.5);
    EXPECT_EQ(world.factory->points.at(0)->y, 0);
    EXPECT_EQ(world.factory->points.size(), 1u);
}

TEST_F(GeometryHelpers, FailingClosestPointAnswersNothing) {
    // Set fails after the point has been created, so the last check of this test shows that the
    // unfinished point is let go.
    world.journal.FailOn("Point.Set", Number(ErrorNumber::InvalidCall));
    EXPECT_EQ(geometry.FindClosestPoint(1, 1), nullptr);
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "FindClosestPoint")}));
    EXPECT_TRUE(world.GeometriesHeldElsewhere().empty());
}

TEST_F(GeometryHelpers, ClosestPointWithoutAConnectorAnswersNothing) {
    // Leaves the state without a bound connector. The error then carries the library's own source
    // rather than that of an injected failure.
    state.m_oGeometry.reset();
    EXPECT_EQ(geometry.FindClosestPoint(1, 1), nullptr);
    EXPECT_EQ(world.reporter->reports,
              (std::vector<fake::Report>{Raised(ErrorNumber::ObjectNotSet, "FindClosestPoint")}));
}

// ---- The angle across a gap ----

struct AcrossCase {
    std::string name;
    double x1, y1, x2, y2;
    double angle;
};

class AcrossTheGap : public GeometryHelpers, public ::testing::WithParamInterface<AcrossCase> {};

TEST_P(AcrossTheGap, TurnsTheGapsDirectionByTheQuarterCircle) {
    const AcrossCase& c = GetParam();
    EXPECT_EQ(geometry.PerpendicularAngle({c.x1, c.y1, c.x2, c.y2}), c.angle);
    ASSERT_EQ(world.factory->lines.size(), 1u);
    const auto& line = *world.factory->lines[0];
    // The ends must keep their order, because swapping them would turn the line's direction round
    // and change the angle.
    EXPECT_EQ((fake::Gap{line.x1, line.y1, line.x2, line.y2}), (fake::Gap{c.x1, c.y1, c.x2, c.y2}));
    EXPECT_TRUE(world.GeometriesHeldElsewhere().empty()) << "the line was kept";
}

// A line angle above zero has the quarter circle subtracted, any other has it added: Up starts
// near 1.57 and ends near 0, while AlongX starts at 0 and ends at kQuarterCircle. The expected
// values repeat the same atan2 calls since they are compared exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcrossTheGap,
    ::testing::Values(AcrossCase{"AlongX", 0.997, 0, 1.003, 0, kQuarterCircle},
                      AcrossCase{"Up", 2, 1, 2, 3, std::atan2(2.0, 0.0) - kQuarterCircle},
                      AcrossCase{"Down", 2, 3, 2, 1, std::atan2(-2.0, 0.0) + kQuarterCircle},
                      AcrossCase{"Back", 1, 0, 0, 0, std::atan2(0.0, -1.0) - kQuarterCircle}),
    [](const auto& info) { return info.param.name; });

TEST_F(GeometryHelpers, StraightUpIsNotQuiteZero) {
    // kQuarterCircle is smaller than half of pi by about 2.68e-8, and that remainder is the
    // result. The narrow tolerance makes the test fail if the constant is replaced by a more
    // precise one.
    EXPECT_NEAR(geometry.PerpendicularAngle({0, 0, 0, 1}), 2.68e-8, 0.01e-8);
}

TEST_F(GeometryHelpers, FailingAngleAnswersZero) {
    world.journal.FailOn("Line.Angle", Number(ErrorNumber::InvalidCall));
    // Zero alone does not tell the caller that the call failed; the report does.
    EXPECT_EQ(geometry.PerpendicularAngle({0, 0, 1, 0}), 0.0);
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "PerpendicularAngle")}));
    EXPECT_TRUE(world.GeometriesHeldElsewhere().empty());
}

}  // namespace
}  // namespace morvane::test
