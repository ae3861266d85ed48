/*
 * Runs the edits that change a connector's gaps: adding at a crossing, adding between two clicks,
 * removing one, and healing all. Each test binds W1 through a real activation, performs the edit,
 * and compares the store, the heal button, the manual gap fields and the orphan list. Edits work
 * on the state shared with the command, and the heal button is refreshed from the store after the
 * change. Errors in an edit are reported under its name, except in healing, where they go back to
 * the caller. The last tests click through the whole command to show that the orphan list stays
 * usable between edits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "command/Gapping.h"
#include "command/GappingParts.h"
#include "platform/AutomationError.h"
#include "resources/Pictures.h"
#include "support/World.h"

namespace morvane {
namespace {

using fake::Gap;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A point geometry outside the world, as the click handler hands one to AddManualGap.
platform::Ref<fake::Point> LoosePoint(double x, double y) {
    // The point gets a journal of its own, so calls on it do not mix with the entries that tests
    // compare in the world's journal.
    auto point = std::make_shared<fake::Point>(std::make_shared<fake::Journal>(), "Second");
    point->x = x;
    point->y = y;
    return point;
}

// W1 runs from (0, 0) to (10, 0) and on up to (10, 4); L1 crosses it at (1, 0).
// Bind activates the command with W1 selected, so W1 is bound and scanned, and then
// clears the journal, the reports and the heal button.
class GapEditsTest : public testing::Test {
  protected:
    void Bind(std::vector<Gap> gaps = {}) {
        // The gaps must be in place before Initialize is raised, because the scan run by the
        // activation sorts out which of them are orphans. Gaps handed over later would be missing
        // from that list.
        store = world.GiveGaps(w1, std::move(gaps));
        world.Select({w1.connector});
        command = std::make_unique<Gapping>(world.Site());
        parts = std::make_unique<GappingParts>(command->State(), world.Site(), EnabledButtons(),
                                               *command);
        world.commandControl->RaiseInitialize();
        ASSERT_TRUE(platform::SameObject(State().m_oGaps, store));
        world.journal.Clear();
        world.reporter->reports.clear();
        // Emptied, so a true or false found later was set by the edit under test and not left over
        // from the binding.
        world.gapBar->healButtonEnabled.reset();
    }

    GappingState& State() { return command->State(); }
    GapEdits& Edits() { return parts->edits; }

    // What the click handler leaves for the second click of a manual gap started at
    // (x, y): IsGapped on the second point has just reset the current gap.
    void StartManualGap(double x, double y) {
        State().m_bManualGapStarted = true;
        State().m_dManualX = x;
        State().m_dManualY = y;
        State().m_dGapX1 = 0.0;
        State().m_dGapY1 = 0.0;
    }

    // The flag and all six coordinates must be reset, or the next click could be taken for the
    // second end of a gap already dealt with.
    void ExpectNoManualGap() {
        EXPECT_FALSE(State().m_bManualGapStarted);
        EXPECT_EQ(State().m_dGapX1, 0.0);
        EXPECT_EQ(State().m_dGapY1, 0.0);
        EXPECT_EQ(State().m_dManualX, 0.0);
        EXPECT_EQ(State().m_dManualY, 0.0);
        EXPECT_EQ(State().m_dGapX2, 0.0);
        EXPECT_EQ(State().m_dGapY2, 0.0);
    }

    fake::World world;
    fake::ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 10, 0, 10, 4});
    platform::Ref<fake::DrawingObject> l1 = world.MakeLineCrossing("L1", 1, -1, 1, 1);
    platform::Ref<fake::GapStore> store;
    // Pointers, because both are built in Bind, after a test's gaps are known. The parts are
    // declared last and so destroyed first, before the command whose state they use.
    std::unique_ptr<Gapping> command;
    std::unique_ptr<GappingParts> parts;
};

// Half a standard gap is 0.003, so this one spans the crossing at 1. The next two lie on the same
// stretch of W1 where nothing crosses it, which makes them orphans in a scan.
const Gap kAtL1{0.997, 0, 1.003, 0};
const Gap kAtThree{2.997, 0, 3.003, 0};
const Gap kAtFive{4.997, 0, 5.003, 0};

// Standard gaps.

TEST_F(GapEditsTest, StandardGapRunsFromTheFalseEndToTheTrueEnd) {
    Bind();
    // Answers the two directions with clearly different points, so the stored gap shows which one
    // became its first end. The point toward the start is (x1, y1), the one toward the end is (x2,
    // y2).
    w1.geometry->pointAlong = [](double, double, double, platform::Along side) {
        return side == platform::Along::TowardStart ? fake::Vertex{0.5, 0.25}
                                                    : fake::Vertex{1.5, -0.25};
    };

    Edits().AddStandardGap(l1);

    EXPECT_THAT(world.journal.Matching("ConnectorGeometry.PointAlong"),
                ElementsAre("ConnectorGeometry.PointAlong(1, 0, 0.003, TowardStart)",
                            "ConnectorGeometry.PointAlong(1, 0, 0.003, TowardEnd)"));
    EXPECT_THAT(store->gaps, ElementsAre(Gap{0.5, 0.25, 1.5, -0.25}));
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

TEST_F(GapEditsTest, FirstStandardGapEnablesTheHealButton) {
    Bind();

    Edits().AddStandardGap(l1);

    ASSERT_EQ(store->gaps.size(), 1U);
    EXPECT_DOUBLE_EQ(store->gaps[0].x1, 0.997);
    EXPECT_DOUBLE_EQ(store->gaps[0].x2, 1.003);
    // The button is refreshed after the gap is stored, since its status is read from the store.
    // Asked earlier, it would still see an empty store.
    EXPECT_TRUE(world.journal.InOrder({"GapStore.AddGap", "GapBar.EnableHealButton(True)"}));
    EXPECT_EQ(world.gapBar->healButtonEnabled, true);
}

enum class Missing { Store, Graphic };

class StandardGapWithoutTest : public GapEditsTest, public testing::WithParamInterface<Missing> {};

// Both ends are computed before the store and the graphic are checked, so the two walks appear in
// the journal although nothing is stored. The button ends up off either way: without a store there
// is nothing to heal, and without a graphic the store is still empty.
TEST_P(StandardGapWithoutTest, StoresNothingYetWalksBothWays) {
    Bind();
    if (GetParam() == Missing::Store) {
        State().m_oGaps.reset();
    } else {
        State().m_oGraphic.reset();
    }

    Edits().AddStandardGap(l1);

    EXPECT_EQ(world.journal.CountOf("ConnectorGeometry.PointAlong"), 2);
    EXPECT_THAT(store->gaps, IsEmpty());
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Unbound, StandardGapWithoutTest,
                         testing::Values(Missing::Store, Missing::Graphic),
                         [](const testing::TestParamInfo<Missing>& info) {
                             return info.param == Missing::Store ? "NoStore" : "NoGraphic";
                         });

// Regression: a crossing point that could not be computed gave a gap walked out
// from (0, 0).
TEST_F(GapEditsTest, StandardGapAtAnUncomputablePointStoresNothing) {
    Bind();
    world.journal.FailOn("ConnectorGeometry.Intersections", 5);

    Edits().AddStandardGap(l1);

    EXPECT_THAT(store->gaps, IsEmpty());
    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("GetIntersectionPoint"));
    // False and not empty: the edit went on to refresh the button, as the failed crossing was
    // already caught and reported further in.
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
}

TEST_F(GapEditsTest, StandardGapFailureIsReportedAndEndsTheEdit) {
    Bind();
    // The first end succeeds and the second fails. A gap is stored when both are known, so no
    // half-computed one may reach the store.
    world.journal.FailOn("ConnectorGeometry.PointAlong", 5).OnCall(2);

    Edits().AddStandardGap(l1);

    EXPECT_THAT(store->gaps, IsEmpty());
    ASSERT_EQ(world.reporter->reports.size(), 1U);
    const fake::Report& report = world.reporter->reports[0];
    EXPECT_EQ(report, (fake::Report{fake::kFailureSource, report.description, "", 0, 5,
                                    "AddStandardGap", 48, 0, 0}));
    // The error leaves the edit before its last step, so the button is not touched at all. Compare
    // the uncomputable crossing above, where it is still refreshed.
    EXPECT_EQ(world.journal.CountOf("GapBar.EnableHealButton"), 0);
}

// Manual gaps.

struct ManualCase {
    std::string name;
    double startX, startY;
    double secondX, secondY;
    // Empty when the two points coincide and no gap is expected.
    std::vector<Gap> stored;
};

void PrintTo(const ManualCase& c, std::ostream* out) {
    *out << c.name;
}

class ManualGapTest : public GapEditsTest, public testing::WithParamInterface<ManualCase> {};

TEST_P(ManualGapTest, StoresTheGapBetweenTwoDifferentPoints) {
    const ManualCase& c = GetParam();
    Bind();
    StartManualGap(c.startX, c.startY);
    // An arbitrary value that a manual gap must leave alone; the reset afterwards covers the
    // coordinates and the flag but not this index.
    State().m_lGapIndex = 7;

    Edits().AddManualGap(LoosePoint(c.secondX, c.secondY));

    EXPECT_THAT(store->gaps, ElementsAreArray(c.stored));
    // The heal button is refreshed whether or not a gap was stored.
    EXPECT_EQ(world.gapBar->healButtonEnabled, !c.stored.empty());
    ExpectNoManualGap();
    EXPECT_EQ(State().m_lGapIndex, 7);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
    EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
}

// One differing coordinate is enough for a gap, and two equal points give none. The ends keep the
// order of the clicks: from 3 to 2 is stored as {3, 0, 2, 0}, not sorted. The second case lies on
// the upright part of W1, at x = 10.
INSTANTIATE_TEST_SUITE_P(
    Points, ManualGapTest,
    testing::Values(ManualCase{"SamePoint", 1, 0, 1, 0, {}},
                    ManualCase{"DifferOnlyInY", 10, 1, 10, 2, {{10, 1, 10, 2}}},
                    ManualCase{"DifferOnlyInX", 3, 0, 2, 0, {{3, 0, 2, 0}}}),
    [](const testing::TestParamInfo<ManualCase>& info) { return info.param.name; });

TEST_F(GapEditsTest, ManualGapLaysShortLinesAtBothPointsAcrossTheGap) {
    Bind();
    StartManualGap(2, 0);
    const auto second = LoosePoint(3, 0);

    Edits().AddManualGap(second);

    // PerpendicularAngle's line first, then the two short lines.
    ASSERT_EQ(world.factory->lines.size(), 3U);
    const std::string one = world.factory->lines[1]->Label();
    const std::string two = world.factory->lines[2]->Label();
    // The gap from (2, 0) to (3, 0) points along angle 0, and zero turns up, so both short lines
    // stand at 0 + 1.5707963.
    const std::string angle = fake::Describe(1.5707963);
    // Each line has to be placed before it is intersected with W1. The crossings found, (2, 0) and
    // (3, 0), become the ends of the stored gap.
    EXPECT_THAT(world.journal.CallsOn(one),
                ElementsAre("Line.SetFromPoint(2, 0, " + angle + ", 0.003)",
                            "Line.CountIntersections(W1)"));
    EXPECT_THAT(world.journal.CallsOn(two),
                ElementsAre("Line.SetFromPoint(3, 0, " + angle + ", 0.003)",
                            "Line.CountIntersections(W1)"));
    EXPECT_THAT(store->gaps, ElementsAre(Gap{2, 0, 3, 0}));
}

TEST_F(GapEditsTest, ManualGapWithoutGraphicComputesNothingAndResets) {
    Bind();
    StartManualGap(2, 0);
    State().m_oGraphic.reset();

    Edits().AddManualGap(LoosePoint(3, 0));

    // The graphic is checked before any end is computed, unlike in a standard gap. The refresh of
    // the button and the reset still follow.
    EXPECT_EQ(world.journal.CountOf("ConnectorGeometry.Intersections"), 0);
    EXPECT_THAT(store->gaps, IsEmpty());
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
    ExpectNoManualGap();
}

// Regression: an end that could not be computed was stored as (0, 0).
TEST_F(GapEditsTest, ManualGapWithAnUncomputableEndStoresNothingAndResets) {
    Bind();
    StartManualGap(2, 0);
    // Fails for the first end. The error is caught inside GetIntersectionPoint, so the edit
    // carries on to its reset but must not store a gap with one end missing.
    world.journal.FailOn("ConnectorGeometry.Intersections", 5).OnCall(1);

    Edits().AddManualGap(LoosePoint(3, 0));

    EXPECT_THAT(store->gaps, IsEmpty());
    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("GetIntersectionPoint"));
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
    ExpectNoManualGap();
}

TEST_F(GapEditsTest, ManualGapFailureKeepsTheStateItHadReached) {
    Bind();
    StartManualGap(2, 0);
    // The first line is the one PerpendicularAngle makes, so the second call is the first of the
    // two short lines. By then the second click (3, 0.5) has been copied into the state.
    world.journal.FailOn("GeometryFactory.CreateLine", 7).OnCall(2);

    Edits().AddManualGap(LoosePoint(3, 0.5));

    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("AddManualGap"));
    // The error jumps over the reset, so the manual gap still counts as started and its first
    // point is kept.
    EXPECT_TRUE(State().m_bManualGapStarted);
    EXPECT_EQ(State().m_dManualX, 2.0);
    EXPECT_EQ(State().m_dGapX2, 3.0);
    EXPECT_EQ(State().m_dGapY2, 0.5);
    EXPECT_EQ(world.journal.CountOf("GapBar.EnableHealButton"), 0);
    EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
}

// Removing and healing.

TEST_F(GapEditsTest, RemovingTheLastGapDisablesTheHealButton) {
    Bind({kAtL1, kAtThree});
    // Set by hand to show that a removal takes its index from the argument and leaves this field
    // as it is.
    State().m_lGapIndex = 2;

    Edits().RemoveSingleGap(2);
    EXPECT_THAT(store->gaps, ElementsAre(kAtL1));
    EXPECT_EQ(world.gapBar->healButtonEnabled, true);
    EXPECT_EQ(State().m_lGapIndex, 2);

    // Gap 1 still has its index, because the earlier removal was above it. Removing it empties the
    // store, and that turns the button off.
    Edits().RemoveSingleGap(1);
    EXPECT_THAT(store->gaps, IsEmpty());
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
    EXPECT_THAT(world.journal.Matching("GapStore.RemoveGap"),
                ElementsAre("GapStore.RemoveGap(2)", "GapStore.RemoveGap(1)"));
}

TEST_F(GapEditsTest, RemovingWithoutStoreOnlyDisablesTheHealButton) {
    Bind({kAtL1});
    State().m_oGaps.reset();

    Edits().RemoveSingleGap(1);

    // With no store the removal is skipped, and the button is switched off without asking any
    // store for its count.
    EXPECT_EQ(world.journal.CountOf("GapStore."), 0);
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

TEST_F(GapEditsTest, RemovingAGapThatIsNotThereIsReported) {
    Bind({kAtL1});

    // The store holds one gap, so index 2 is out of range. The store's error is reported by the
    // edit, which ends before the button is refreshed.
    Edits().RemoveSingleGap(2);

    EXPECT_THAT(store->gaps, ElementsAre(kAtL1));
    ASSERT_EQ(world.reporter->reports.size(), 1U);
    EXPECT_EQ(world.reporter->reports[0].procedure, "RemoveSingleGap");
    EXPECT_EQ(world.reporter->reports[0].number, 9);
    EXPECT_EQ(world.journal.CountOf("GapBar.EnableHealButton"), 0);
}

TEST_F(GapEditsTest, HealingAnEmptyStoreStillRemovesAll) {
    Bind();

    command->m_oGappingControl_HealAllGaps();

    // The exact list shows that RemoveAll is called without first asking whether there is anything
    // to remove. The one count that follows is for the button.
    EXPECT_THAT(world.journal.Matching("GapStore."),
                ElementsAre("GapStore.RemoveAll()", "GapStore.Count()"));
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
}

TEST_F(GapEditsTest, HealingFromTheBarRemovesEveryGap) {
    Bind({kAtL1, kAtThree});

    // Raised by the bar instead of calling the handler directly, which also proves that the
    // command listens to the bar after activation.
    world.gapBar->RaiseHealAllGaps();

    EXPECT_THAT(store->gaps, IsEmpty());
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
}

TEST_F(GapEditsTest, HealingFailureGoesBackToTheCaller) {
    Bind({kAtL1});
    world.journal.FailOn("GapStore.RemoveAll", 70);

    // Healing does not catch errors as the other edits do: the exception passes through the
    // handler, nothing is reported, and the button keeps its state.
    EXPECT_THROW(command->m_oGappingControl_HealAllGaps(), platform::AutomationError);

    EXPECT_THAT(world.reporter->reports, IsEmpty());
    EXPECT_EQ(world.journal.CountOf("GapBar.EnableHealButton"), 0);
}

// The heal button.

struct HealButtonCase {
    std::string name;
    // False drops the store after binding, so in that case the listed gap exists but the state can
    // no longer reach it.
    bool store;
    std::vector<Gap> gaps;
    bool enabled;
};

void PrintTo(const HealButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class HealButtonTest : public GapEditsTest, public testing::WithParamInterface<HealButtonCase> {};

TEST_P(HealButtonTest, IsEnabledExactlyWhenTheStoreHoldsAGap) {
    const HealButtonCase& c = GetParam();
    Bind(c.gaps);
    if (!c.store) {
        State().m_oGaps.reset();
    }

    Edits().SetHealButtonStatus();

    // The button is set exactly once, to off as well as to on, so an old status cannot linger.
    EXPECT_THAT(world.journal.Matching("GapBar."),
                ElementsAre(std::string("GapBar.EnableHealButton(") +
                            (c.enabled ? "True" : "False") + ")"));
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stores, HealButtonTest,
                         testing::Values(HealButtonCase{"NoStore", false, {kAtL1}, false},
                                         HealButtonCase{"EmptyStore", true, {}, false},
                                         HealButtonCase{"OneGap", true, {kAtL1}, true},
                                         HealButtonCase{"TwoGaps", true, {kAtL1, kAtThree}, true}),
                         [](const testing::TestParamInfo<HealButtonCase>& info) {
                             return info.param.name;
                         });

TEST_F(GapEditsTest, HealButtonWithoutBarDoesNothingVisible) {
    Bind({kAtL1});
    // Without a bar there is no button to set, which counts as a normal state and not as an error.
    State().m_oGappingControl.reset();

    Edits().SetHealButtonStatus();

    EXPECT_EQ(world.journal.CountOf("GapBar."), 0);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

TEST_F(GapEditsTest, HealButtonFailureIsReportedAsItsOwn) {
    Bind({kAtL1});
    // The button's value comes from this count. When it fails, no value is sent and the error is
    // caught in the procedure itself.
    world.journal.FailOn("GapStore.Count", 5);

    Edits().SetHealButtonStatus();

    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("SetHealButtonStatus"));
    EXPECT_EQ(world.journal.CountOf("GapBar.EnableHealButton"), 0);
}

// What edits leave alone.

TEST_F(GapEditsTest, NoEditRecordsInTheDatabaseOrRedraws) {
    Bind({kAtThree});
    // These run one after another on the same store. Starting with the gap at 3, two are added,
    // gap 1 is removed and the remaining two are healed.
    const std::vector<std::pair<std::string, std::function<void()>>> edits = {
        {"standard", [&] { Edits().AddStandardGap(l1); }},
        {"manual",
         [&] {
             StartManualGap(5, 0);
             Edits().AddManualGap(LoosePoint(6, 0));
         }},
        {"remove", [&] { Edits().RemoveSingleGap(1); }},
        {"heal", [&] { command->m_oGappingControl_HealAllGaps(); }}};
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        world.journal.Clear();

        edit();

        // Proves that the edit reached the store. Without this, an edit that did nothing would
        // pass the zero counts below.
        EXPECT_TRUE(world.journal.Find("GapStore.")) << world.journal.Dump();
        // Names ending in a dot stand for all calls on that kind of object, so a new call on the
        // sheet or the window would be noticed too.
        for (const char* untouched :
             {"HostApplication.DBServer", "DatabaseServer.", "RecordLookup.", "DocumentRecord.",
              "DynamicDisplay.", "Window.", "Sheet.", "EngineApplication.SetStatusPrompt"}) {
            EXPECT_EQ(world.journal.CountOf(untouched), 0) << untouched;
        }
    }
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

// Regression: the orphan list went stale after edits. It follows the store: a removed
// gap leaves it, and the indices above it move down one to name the same gaps.
struct RemovalCase {
    std::string name;
    std::int32_t removed;
    std::vector<std::int32_t> orphansAfter;
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class OrphanListTest : public GapEditsTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(OrphanListTest, FollowsTheStore) {
    const RemovalCase& c = GetParam();
    const std::vector<Gap> gaps = {
        {2, 0, 2.1, 0}, {3, 0, 3.1, 0}, {4, 0, 4.1, 0}, {5, 0, 5.1, 0}, {6, 0, 6.1, 0}};
    Bind(gaps);
    // Replaces what the scan found: none of the five gaps is on the crossing at 1, so it would
    // have listed them all. With {2, 5}, removing 3 leaves 2 as it is and turns 5 into 4.
    State().m_aOrphanGaps = {2, 5};
    State().m_lOrphanCount = 2;

    Edits().RemoveSingleGap(c.removed);

    EXPECT_EQ(State().m_aOrphanGaps, c.orphansAfter);
    EXPECT_EQ(State().m_lOrphanCount, static_cast<std::int32_t>(c.orphansAfter.size()));
    // Each orphan left still names the gap it named before.
    std::vector<Gap> before = gaps;
    // Store indices start at 1 and vector positions at 0, hence the subtraction.
    before.erase(before.begin() + (c.removed - 1));
    ASSERT_EQ(store->gaps, before);
    for (std::int32_t index : c.orphansAfter) {
        const Gap& named = store->gaps[static_cast<std::size_t>(index - 1)];
        // The original orphans 2 and 5 are at positions 1 and 4. A list that was shortened but not
        // renumbered would name some other gap or run past the end.
        EXPECT_TRUE(named == gaps[1] || named == gaps[4]) << "orphan " << index << " is " << named;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Removals, OrphanListTest,
    testing::Values(RemovalCase{"BelowBoth", 1, {1, 4}}, RemovalCase{"TheFirstOrphan", 2, {4}},
                    RemovalCase{"BetweenThem", 3, {2, 4}}, RemovalCase{"TheLastOrphan", 5, {2}}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

TEST_F(GapEditsTest, OrphanListIsKeptWhenTheRemovalFails) {
    Bind({kAtThree});
    State().m_aOrphanGaps = {1};
    State().m_lOrphanCount = 1;

    // There is one gap, so removing the second fails. The list may change only once the store has,
    // or it would lose or shift entries for a gap that is still there.
    Edits().RemoveSingleGap(2);

    EXPECT_EQ(State().m_aOrphanGaps, std::vector<std::int32_t>{1});
    EXPECT_EQ(State().m_lOrphanCount, 1);
}

TEST_F(GapEditsTest, HealingEmptiesTheOrphanList) {
    Bind({kAtL1, kAtThree, kAtFive});
    // The scan leaves out gap 1, which spans the crossing with L1, and lists the other two. This
    // makes sure that healing has something to empty.
    ASSERT_EQ(State().m_aOrphanGaps, (std::vector<std::int32_t>{2, 3}));

    command->m_oGappingControl_HealAllGaps();

    EXPECT_THAT(State().m_aOrphanGaps, IsEmpty());
    EXPECT_EQ(State().m_lOrphanCount, 0);
}

// Regression: after an orphan was removed, the stale list named a gap past the end,
// so clicking the next orphan raised an error while looking for the closest object.
TEST_F(GapEditsTest, ClickingOrphansOneAfterAnotherRemovesEach) {
    Bind({kAtL1, kAtThree, kAtFive});

    // Orphans 2 and 3 are listed. The click at (3, 0) hits gap 2 at distance 0 while L1 is 2 away,
    // so gap 2 is removed and the former gap 3 becomes 2.
    world.mouseControl->Click(1, 3, 0);
    ASSERT_THAT(store->gaps, ElementsAre(kAtL1, kAtFive));
    // The renumbered entry 2 now names the gap at 5. An entry still reading 3 would point past a
    // store of two gaps.
    world.mouseControl->Click(1, 5, 0);

    EXPECT_THAT(store->gaps, ElementsAre(kAtL1));
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

// Regression: after healing, the stale list named gaps that were gone, so a click at a
// crossing failed and placed no gap.
TEST_F(GapEditsTest, AfterHealingAClickAtACrossingPlacesAGap) {
    Bind({kAtL1, kAtThree, kAtFive});
    world.gapBar->RaiseHealAllGaps();

    // The orphan list is empty, so L1 is the nearest target for a click right on its crossing, and
    // a standard gap is placed from 0.997 to 1.003.
    world.mouseControl->Click(1, 1, 0);

    ASSERT_EQ(store->gaps.size(), 1U);
    EXPECT_DOUBLE_EQ(store->gaps[0].x1, 0.997);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

}  // namespace
}  // namespace morvane
