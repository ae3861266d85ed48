/*
 * Checks the two questions asked of a pointer or a crossing: which object or orphan gap lies
 * nearest, and whether a stored gap already covers the crossing. The fixture writes the scan's
 * results straight into the shared state, so no connector is bound and no scan runs. Proximity
 * reads that state through its context, and the journal of the fakes shows how many objects and
 * gaps it looked at. Failures are expected in the reporter and as an empty answer, not as
 * exceptions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AnalysisTesting.h"
#include "analysis/ConnectorGeometry.h"
#include "analysis/Proximity.h"
#include "platform/ControlSites.h"
#include "state/GappingContext.h"
#include "state/GappingState.h"
#include "support/World.h"

namespace morvane::test {
namespace {

using platform::ErrorNumber;
using platform::Ref;

// A gap of length 2 across the x axis whose midpoint is (x, 0).
fake::Gap MidpointAt(double x) {
    return {x, -1, x, 1};
}

// The hit tests on the recording fake, with the scan's lists written by hand. The
// pointer is at the origin; crossing object i is the line x = distance[i], so its
// distance from the pointer is exactly that.
class HitTests : public ::testing::Test {
  protected:
    // Both are what a binding would have put in place; the hit tests need the connector's geometry
    // and a factory before they can compute anything.
    HitTests() {
        state.m_oGeometry = wire.geometry;
        state.m_oGeomFactory = world.factory;
    }

    void CrossingAt(const std::vector<double>& distances) {
        GappingState& s = state;
        for (double d : distances) {
            s.m_aIntersectObjects.push_back(world.MakeLineCrossing(
                "X" + std::to_string(s.m_aIntersectObjects.size()), d, -1, d, 1));
        }
        // The count is held apart from the list, so it has to be set again after each change to
        // the list.
        s.m_lIntersectCount = static_cast<std::int32_t>(s.m_aIntersectObjects.size());
    }

    void Store(std::vector<fake::Gap> gaps) {
        store = world.GiveGaps(wire, std::move(gaps));
        state.m_oGaps = store;
    }

    // The indices are one-based positions in the gap store. The size is read before the move,
    // since the vector may be empty afterwards.
    void Orphans(std::vector<std::int32_t> indices) {
        state.m_lOrphanCount = static_cast<std::int32_t>(indices.size());
        state.m_aOrphanGaps = std::move(indices);
    }

    // The order of these members matters, because they are initialized from top to bottom: the
    // site needs the world, the context needs state and site, and proximity needs context and
    // geometry. The store stays null until Store is called.
    fake::World world;
    GappingState state;
    GappingSite site = world.Site();
    GappingContext context{state, site};
    ConnectorGeometry geometry{context};
    Proximity proximity{context, geometry};
    fake::ConnectorParts wire = world.MakeConnector("W1", {-40, 0, 40, 0});
    Ref<fake::GapStore> store;
};

// ---- FindClosestObject ----

struct AimCase {
    std::string name;
    std::vector<double> objects;
    std::vector<fake::Gap> gaps;
    std::vector<std::int32_t> orphans;
    std::int32_t object;  // array position of the answer, -1 for none
    // One-based store index of the winning orphan gap, or 0 when an object wins or nothing is
    // found. A winning gap goes with an empty object, so at most one of the two answers is set.
    std::int32_t gapIndex;
};

class Aim : public HitTests, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, FindsTheNearestObjectOrOrphanGapFirstSeenFirst) {
    const AimCase& c = GetParam();
    CrossingAt(c.objects);
    Store(c.gaps);
    Orphans(c.orphans);

    // Starting at -1 shows that the search overwrites the index even when no gap wins, as the
    // expected 0 differs from it.
    std::int32_t gapIndex = -1;
    const Ref<platform::Object> found = proximity.FindClosestObject(0, 0, gapIndex);

    if (c.object < 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        EXPECT_TRUE(platform::SameObject(
            found, state.m_aIntersectObjects.at(static_cast<std::size_t>(c.object))));
    }
    EXPECT_EQ(gapIndex, c.gapIndex);
    // Each object is measured once and each orphan read once: the search has no early exit, as a
    // later candidate may be nearer.
    EXPECT_EQ(world.journal.CountOf("Line.MinDistanceFromPoint(0, 0)"),
              static_cast<std::int32_t>(c.objects.size()));
    EXPECT_EQ(world.journal.CountOf("GapStore.GetGap"),
              static_cast<std::int32_t>(c.orphans.size()));
    EXPECT_TRUE(world.reporter->reports.empty());
}

// A candidate must be strictly nearer than the best so far, which starts at 100000: a lone orphan
// at 99999.9 wins, one at exactly 100000 does not. Objects go first, so at equal distance 2 the
// object keeps its place. With orphans {2, 5} at distances 9 and 7 the answer is 5, although
// unlisted gaps 1 and 3 are nearer.
INSTANTIATE_TEST_SUITE_P(
    Cases, Aim,
    ::testing::Values(
        AimCase{"EqualObjectsTheLowerPosition", {3, 2, 2}, {}, {}, 1, 0},
        AimCase{"NearestObjectLast", {5, 4, 3}, {}, {}, 2, 0},
        AimCase{"ObjectBeforeAnOrphanAsNear", {2}, {{-1, 2, 1, 2}}, {1}, 0, 0},
        AimCase{"NearerOrphanDropsTheObject", {5}, {{-1, 1, 1, 1}}, {1}, -1, 1},
        AimCase{"FarOrphanWithoutObjects", {}, {MidpointAt(99999.9)}, {1}, -1, 1},
        AimCase{"OrphanAtTheStartingDistanceIsNotFound", {}, {MidpointAt(100000)}, {1}, -1, 0},
        AimCase{"NothingToAimAt", {}, {}, {}, -1, 0},
        AimCase{"EqualOrphansTheFirst", {}, {MidpointAt(2), MidpointAt(-2)}, {1, 2}, -1, 1},
        AimCase{"LaterNearerOrphan", {4}, {MidpointAt(3), MidpointAt(1)}, {1, 2}, -1, 2},
        AimCase{"OrphansAreLookedUpByTheirStoreIndex",
                {},
                {MidpointAt(1), MidpointAt(9), MidpointAt(2), MidpointAt(8), MidpointAt(7)},
                {2, 5},
                -1,
                5},
        AimCase{"GapsOnCrossingsAreNoTarget", {6}, {MidpointAt(1)}, {}, 0, 0}),
    [](const auto& info) { return info.param.name; });

// No store is given here, so the orphan entry must be passed over without a lookup that would fail
// and be reported.
TEST_F(HitTests, OrphansCountOnlyWhileAStoreIsHeld) {
    CrossingAt({5});
    Orphans({1});
    std::int32_t gapIndex = -1;
    const Ref<platform::Object> found = proximity.FindClosestObject(0, 0, gapIndex);
    EXPECT_TRUE(platform::SameObject(found, state.m_aIntersectObjects[0]));
    EXPECT_EQ(gapIndex, 0);
    EXPECT_TRUE(world.reporter->reports.empty());
}

// Loop counters held in 16 bits used to overflow past 32767 objects or orphans.
TEST_F(HitTests, AimsAmongMoreThan32767ObjectsAndOrphans) {
    std::vector<double> distances(40000, 50.0);
    // The one near object sits at the very end, so a search that stops or wraps early would answer
    // with one at distance 50.
    distances.back() = 10.0;
    CrossingAt(distances);
    std::int32_t gapIndex = -1;
    Ref<platform::Object> found = proximity.FindClosestObject(0, 0, gapIndex);
    EXPECT_TRUE(platform::SameObject(found, state.m_aIntersectObjects.back()));

    std::vector<fake::Gap> gaps(40000, MidpointAt(20));
    // The nearest object is at 10, so the gaps at 20 lose to it and the last gap, at 5, wins. Its
    // one-based index is 40000.
    gaps.back() = MidpointAt(5);
    Store(gaps);
    std::vector<std::int32_t> all(40000);
    for (std::int32_t i = 0; i < 40000; ++i) {
        all[static_cast<std::size_t>(i)] = i + 1;
    }
    Orphans(all);
    found = proximity.FindClosestObject(0, 0, gapIndex);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(gapIndex, 40000);
    EXPECT_TRUE(world.reporter->reports.empty());
}

struct AimFailureCase {
    std::string name;
    std::string member;
    std::int32_t onCall;
    std::int32_t gapIndex;
};

class AimFailure : public HitTests, public ::testing::WithParamInterface<AimFailureCase> {};

// Objects are measured before orphans, so a failure among the objects leaves the index at 0. In
// the last case gap 1, at distance 1, has already beaten the object at 5 when the second lookup
// fails: the index stays 1 although the returned object is empty.
TEST_P(AimFailure, IsReportedAndAnswersNothingWithTheIndexSetSoFar) {
    const AimFailureCase& c = GetParam();
    CrossingAt({5, 6});
    Store({MidpointAt(1), MidpointAt(0.5)});
    Orphans({1, 2});
    world.journal.FailOn(c.member, Number(ErrorNumber::InvalidCall)).OnCall(c.onCall);

    std::int32_t gapIndex = -1;
    EXPECT_EQ(proximity.FindClosestObject(0, 0, gapIndex), nullptr);
    EXPECT_EQ(gapIndex, c.gapIndex);
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "FindClosestObject")}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AimFailure,
    ::testing::Values(AimFailureCase{"TheFirstDistance", "Line.MinDistanceFromPoint", 1, 0},
                      AimFailureCase{"ALaterGeometry", "DrawingObject.GetGeometry", 2, 0},
                      AimFailureCase{"TheFirstOrphan", "GapStore.GetGap", 1, 0},
                      AimFailureCase{"AnOrphanAfterOneHasWon", "GapStore.GetGap", 2, 1}),
    [](const auto& info) { return info.param.name; });

// The store holds two gaps and the list names a fifth. The error ends the search before the index
// moves from 0.
TEST_F(HitTests, OrphanIndexThatNamesNoGapIsReported) {
    Store({MidpointAt(1), MidpointAt(2)});
    Orphans({5});
    std::int32_t gapIndex = -1;
    EXPECT_EQ(proximity.FindClosestObject(0, 0, gapIndex), nullptr);
    EXPECT_EQ(gapIndex, 0);
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{Raised(ErrorNumber::SubscriptOutOfRange, "FindClosestObject")}));
}

TEST_F(HitTests, CrossingObjectWithoutGeometryIsReported) {
    CrossingAt({5});
    state.m_aIntersectObjects.push_back(world.MakePlainObject("P1"));
    // Raised by hand to cover the plain object. The first object was measured without trouble, yet
    // its result is dropped once the second fails.
    state.m_lIntersectCount = 2;
    std::int32_t gapIndex = -1;
    EXPECT_EQ(proximity.FindClosestObject(0, 0, gapIndex), nullptr);
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{Raised(ErrorNumber::MemberNotSupported, "FindClosestObject")}));
}

// ---- IsGapped ----

class Gapped : public HitTests {
  protected:
    Gapped() {
        // What a previous call or a manual gap left behind.
        GappingState& s = state;
        // Distinct nonzero values, so that any write by the hit test, even a reset to zero, shows
        // up in ExpectStateUntouched.
        s.m_dGapX1 = s.m_dGapY1 = s.m_dGapX2 = s.m_dGapY2 = 7.5;
        s.m_lGapIndex = 9;
        s.m_dManualX = 3.25;
        s.m_dManualY = -3.25;
    }

    // The geometry whose crossing with the connector is (x, y).
    Ref<fake::Line> CrossingAtPoint(double x, double y) {
        auto line = world.MakeLine("C", x, y - 1, x, y + 1);
        // The crossing is given outright for this line, so a case can put it off the connector,
        // for example at y = 1e-9 or at (4, 5).
        wire.geometry->AnswerIntersections(line, {x, y});
        return line;
    }

    // A hit test only answers: what the state holds stays as it was.
    void ExpectStateUntouched() const {
        EXPECT_EQ(state.CurrentGap(), (fake::Gap{7.5, 7.5, 7.5, 7.5}));
        EXPECT_EQ(state.m_lGapIndex, 9);
        EXPECT_EQ(state.m_dManualX, 3.25);
        EXPECT_EQ(state.m_dManualY, -3.25);
    }
};

struct GappedCase {
    std::string name;
    double px, py;
    std::vector<fake::Gap> gaps;
    std::int32_t index;  // 0: not gapped
};

class GappedCases : public Gapped, public ::testing::WithParamInterface<GappedCase> {};

TEST_P(GappedCases, AnswersTheFirstGapHoldingTheCrossing) {
    const GappedCase& c = GetParam();
    Store(c.gaps);
    const auto line = CrossingAtPoint(c.px, c.py);

    const std::optional<platform::StoredGap> held = proximity.IsGapped(line);
    if (c.index > 0) {
        ASSERT_TRUE(held);
        EXPECT_EQ(held->gap, c.gaps[static_cast<std::size_t>(c.index - 1)]);
        EXPECT_EQ(held->index, c.index);
        // Reading stops at the first gap that holds the point. With index 2 of three gaps, the
        // count is 2 and the third is left unread.
        EXPECT_EQ(world.journal.CountOf("GapStore.GetGap"), c.index) << "later gaps examined";
    } else {
        EXPECT_EQ(held, std::nullopt);
    }
    ExpectStateUntouched();
    EXPECT_TRUE(world.reporter->reports.empty());
}

// The ends of a gap may come in either order: {10, 5, 4, 5} holds (4, 5), which is its far end, so
// edges count as inside. A horizontal gap has no height, so a point 1e-9 above it is outside. A
// gap starting at 5.001 misses a crossing at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GappedCases,
    ::testing::Values(
        GappedCase{"FromTenFiveToFourFiveHoldsFourFive", 4, 5, {{10, 5, 4, 5}}, 1},
        GappedCase{"TwoHoldItTheLowerIndex", 5, 0, {{8, 0, 9, 0}, {6, 0, 4, 0}, {5, -1, 5, 1}}, 2},
        GappedCase{"InNoGap", 5, 0, {{8, 0, 9, 0}, {5.001, 0, 5.007, 0}}, 0},
        GappedCase{"OnTheGapsEdgeOnly", 5, 0, {{5, 0, 5.006, 0}}, 1},
        GappedCase{"BesideAHorizontalGap", 5, 1e-9, {{4.997, 0, 5.003, 0}}, 0}),
    [](const auto& info) { return info.param.name; });

// The store is checked first, so no intersection is computed when there is nothing to compare it
// with.
TEST_F(Gapped, EmptyStoreIsNotGappedAndAsksForNoPoint) {
    Store({});
    EXPECT_EQ(proximity.IsGapped(CrossingAtPoint(1, 0)), std::nullopt);
    EXPECT_EQ(world.journal.CountOf("ConnectorGeometry.Intersections"), 0);
}

TEST_F(Gapped, WithoutAStoreNothingIsGapped) {
    EXPECT_EQ(proximity.IsGapped(CrossingAtPoint(1, 0)), std::nullopt);
    ExpectStateUntouched();
}

// A loop counter held in 16 bits used to overflow past 32767 gaps.
TEST_F(Gapped, FindsAGapPast32767) {
    std::vector<fake::Gap> gaps(40000, fake::Gap{0.997, 0, 1.003, 0});
    // The other 39999 gaps lie around x = 1, so the crossing at x = 2 is found in the last one
    // alone.
    gaps.back() = {1.997, 0, 2.003, 0};
    Store(gaps);
    const std::optional<platform::StoredGap> held = proximity.IsGapped(CrossingAtPoint(2, 0));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->index, 40000);
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(Gapped, FailingStoreIsReportedAndNothingIsGapped) {
    Store({{8, 0, 9, 0}, {0.997, 0, 1.003, 0}});
    // Gap 1 misses the crossing, so the loop goes on to gap 2, which would have held it. The
    // failed read turns that into an empty answer.
    world.journal.FailOn("GapStore.GetGap", Number(ErrorNumber::InvalidCall)).OnCall(2);
    EXPECT_EQ(proximity.IsGapped(CrossingAtPoint(1, 0)), std::nullopt);
    ExpectStateUntouched();
    EXPECT_EQ(world.reporter->reports,
              (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "IsGapped")}));
}

// A point that could not be computed used to be tested as (0, 0), and the gap at the
// origin was taken for the crossing's.
TEST_F(Gapped, CrossingWithoutAPointIsNotGapped) {
    Store({{-0.003, 0, 0.003, 0}});
    const auto line = CrossingAtPoint(1, 0);
    world.journal.FailOn("ConnectorGeometry.Intersections", Number(ErrorNumber::InvalidCall));
    EXPECT_EQ(proximity.IsGapped(line), std::nullopt);
    // The report names the inner procedure, where the error was caught. IsGapped adds no second
    // report and just answers that nothing holds the crossing.
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "GetIntersectionPoint")}));
}

}  // namespace
}  // namespace morvane::test
