/*
 * Mouse clicks are sent to the gapping command on the fake platform, and the outcome is read from
 * the command's state, the stored gaps, the status prompts, the journal of platform calls and the
 * error reports. Each test builds a BoundCommand and calls Start, which runs the activation and
 * then wipes the journal, so what the journal holds afterwards comes from the test's own steps.
 * The tests go from binding a connector, through standard and manual size, to the right and other
 * buttons. A table of injected failures at the end checks which step gets reported and that the
 * rest of the click is skipped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BoundCommand.h"

namespace morvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int16_t kLeft = 1;
constexpr std::int16_t kRight = 2;
const std::string kPlaceGapAfterClick =
    "Left click to place a Gap or Right click to change connection";

// Gap ends are computed from a crossing or a projected point, so they may differ from the literals
// in the last bits. Gaps that were put in the store by the test and left alone are compared
// exactly instead.
void ExpectGapNear(const fake::Gap& actual, const fake::Gap& expected) {
    EXPECT_NEAR(actual.x1, expected.x1, 1e-12);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-12);
    EXPECT_NEAR(actual.x2, expected.x2, 1e-12);
    EXPECT_NEAR(actual.y2, expected.y2, 1e-12);
}

// Binding: with nothing bound only a located connector counts.

TEST(ClickBinding, NothingUnderThePointerChangesNothing) {
    BoundCommand drawing;
    drawing.Start(Preselected::Nothing);
    drawing.Click(kLeft, 1.0, 1.0, nullptr);
    // An empty journal means the click stopped at the null object, before asking the platform for
    // anything.
    EXPECT_THAT(drawing.world.journal.Texts(), IsEmpty());
    EXPECT_FALSE(drawing.State().m_oConnector);
}

TEST(ClickBinding, OnlyTheConnectorTypeCodeIsBound) {
    struct Case {
        std::string name;
        std::int32_t type;
    };
    for (const Case& c : {Case{"line, a crossing candidate", platform::kLineType},
                          Case{"another drawing object", 5}}) {
        SCOPED_TRACE(c.name);
        BoundCommand drawing;
        drawing.Start(Preselected::Nothing);
        // The same object plays both cases by changing its type code. Its Type is read once and
        // nothing else follows, so a rejected object costs no search and no prompt.
        drawing.l1->type = c.type;
        drawing.Click(kLeft, 1.0, 1.0, drawing.l1);
        EXPECT_THAT(drawing.world.journal.Texts(), ElementsAre("DrawingObject.Type()"));
        EXPECT_FALSE(drawing.State().m_oConnector);
    }
}

TEST(ClickBinding, ALocatedConnectorIsBoundAndPromptedFor) {
    BoundCommand drawing;
    drawing.Start(Preselected::Nothing);
    drawing.Click(kLeft, 2.0, 1.0, drawing.w1.connector);
    EXPECT_TRUE(platform::SameObject(drawing.State().m_oConnector, drawing.w1.connector));
    // Binding by click also runs the crossing search: L1 at x = 1 and L2 at x = 3 give the count
    // of 2.
    EXPECT_EQ(drawing.State().m_lIntersectCount, 2);
    EXPECT_THAT(drawing.world.application->prompts, ElementsAre(kPlaceGapAfterClick));
    EXPECT_THAT(drawing.world.reporter->reports, IsEmpty());
}

TEST(ClickBinding, ClickingAnotherConnectorWhileBoundDoesNotRebind) {
    BoundCommand drawing;
    // W2 runs along x = 2 and meets W1 at (2, 1), exactly where the click lands, so the located
    // object and the place on W1 are both valid readings of that click.
    auto w2 = drawing.world.MakeConnector("W2", {2.0, 0.0, 2.0, 2.0});
    drawing.Start();
    // Manual size makes the chosen reading visible: a click taken as a place on W1 starts a manual
    // gap, while W2 must not receive a single call.
    drawing.UseSize(kManual);
    drawing.Click(kLeft, 2.0, 1.0, w2.connector);
    EXPECT_TRUE(platform::SameObject(drawing.State().m_oConnector, drawing.w1.connector));
    EXPECT_THAT(drawing.world.journal.CallsOn("W2"), IsEmpty()) << drawing.Journal();
    EXPECT_TRUE(drawing.State().m_bManualGapStarted) << "taken as a place on W1";
}

TEST(ClickBinding, BindingThatEndsTheCommandFailsThePromptUnderSelectingConnector) {
    BoundCommand drawing;
    drawing.Start(Preselected::Nothing);
    // With an empty box search the binding shows one message and ends the command. The click still
    // goes on to its prompt, which then fails with 91, the same number the cursor tests expect for
    // a null window.
    drawing.world.FindNothingInBox();
    drawing.Click(kLeft, 2.0, 1.0, drawing.w1.connector);
    ASSERT_EQ(drawing.world.messageBox->shown.size(), 1u);
    EXPECT_EQ(drawing.world.commandControl->done, true);
    EXPECT_THAT(drawing.world.reporter->Procedures(),
                ElementsAre("Gapping::igMouse1_MouseClick(Selecting Connector)"));
    EXPECT_EQ(drawing.world.reporter->reports.at(0).number, 91);
}

// Standard size.

TEST(ClickStandard, AddsAGapAtTheNearestUngappedCrossing) {
    BoundCommand drawing;
    drawing.Start();
    // The point is 0.1 from L2 and 1.9 from L1, so L2 is chosen. The new gap reaches 0.003 to each
    // side of the crossing, from 2.997 to 3.003 on W1.
    drawing.Click(kLeft, 2.9, 1.2);
    ASSERT_EQ(drawing.store->gaps.size(), 1u) << drawing.Journal();
    ExpectGapNear(drawing.store->gaps[0], kGapAtL2);
    EXPECT_EQ(drawing.world.gapBar->healButtonEnabled, true);
    EXPECT_THAT(drawing.world.reporter->reports, IsEmpty());
}

TEST(ClickStandard, RemovesTheGapOfAGappedCrossing) {
    BoundCommand drawing({kGapAtL1, kGapAtL2});
    drawing.Start();
    // This is the click that adds a gap in the previous test. Here L2 already has one, so the
    // click removes it instead.
    drawing.Click(kLeft, 2.9, 1.2);
    EXPECT_THAT(drawing.store->gaps, ElementsAre(kGapAtL1));
    // Gap numbers count from 1, so the second stored gap is removed as number 2.
    EXPECT_THAT(drawing.world.journal.Matching("GapStore.RemoveGap"),
                ElementsAre("GapStore.RemoveGap(2)"));
}

TEST(ClickStandard, RemovesAnOrphanGapNearerThanEveryCrossing) {
    BoundCommand drawing({kGapAtL1, kOrphanAtTwo});
    drawing.Start();
    // The activation lists the gaps that lie on no crossing by their number in the store. Without
    // this entry the click below would have only crossings to choose from.
    ASSERT_THAT(drawing.State().m_aOrphanGaps, ElementsAre(2));
    // The orphan's centre (2, 1) is 0.01 away, while L1 and L2 are each 1.0 away, so the orphan
    // wins.
    drawing.Click(kLeft, 2.0, 1.01);
    EXPECT_EQ(drawing.State().m_lGapIndex, 2);
    EXPECT_THAT(drawing.store->gaps, ElementsAre(kGapAtL1));
}

TEST(ClickStandard, NoCrossingAndNoOrphanDoesNothing) {
    BoundCommand drawing;
    // The search now returns just W1's own graphic, which is no crossing. This has to be set
    // before Start, because the activation runs the search for a preselected connector.
    drawing.world.FindInBox({drawing.w1.graphic});
    drawing.Start();
    drawing.Click(kLeft, 2.0, 1.0);
    EXPECT_EQ(drawing.world.journal.CountOf("GapStore."), 0) << drawing.Journal();
    EXPECT_EQ(drawing.world.journal.CountOf("EngineApplication.SetStatusPrompt"), 0);
    EXPECT_THAT(drawing.world.reporter->reports, IsEmpty());
}

TEST(ClickStandard, WithoutABarTheSizeIsStandard) {
    BoundCommand drawing;
    // The bar is taken away before Start, so the activation ends up without a gapping control. The
    // click must then fall back to standard size rather than fail on the missing bar.
    drawing.world.gapBarControl->object = nullptr;
    drawing.Start();
    ASSERT_FALSE(drawing.State().m_oGappingControl);
    drawing.Click(kLeft, 2.9, 1.2);
    ASSERT_EQ(drawing.store->gaps.size(), 1u);
    ExpectGapNear(drawing.store->gaps[0], kGapAtL2);
}

// A manual gap started and then the size switched: the flag still decides.
TEST(ClickStandard, AStartedManualGapTurnsARemovingClickIntoAnAddingOne) {
    BoundCommand drawing({kGapAtL1});
    drawing.Start();
    drawing.UseSize(kManual);
    // At x = 0.5 the click is clear of the stored gap, which spans 0.997 to 1.003, so it starts a
    // manual gap and sets the flag.
    drawing.Click(kLeft, 0.5, 1.2);
    ASSERT_TRUE(drawing.State().m_bManualGapStarted);
    drawing.UseSize(kStandard);
    // L1 is nearest, at 0.1, and already has a gap. A standard click would normally remove that
    // gap, but with the flag set a second one is added at the same place, giving two.
    drawing.Click(kLeft, 1.1, 1.2);
    ASSERT_EQ(drawing.store->gaps.size(), 2u);
    ExpectGapNear(drawing.store->gaps[1], kGapAtL1);
}

// Manual size.

TEST(ClickManual, FirstClickOffAGapHoldsThePointAndStoresNothing) {
    BoundCommand drawing({kGapAtL1});
    drawing.Start();
    drawing.UseSize(kManual);
    // The click is 0.5 above W1 and is projected onto it, so the held point is (2.25, 1.0). Both
    // numbers are exact in binary, which lets the checks below compare without a tolerance.
    drawing.Click(kLeft, 2.25, 1.5);
    const GappingState& s = drawing.State();
    EXPECT_TRUE(s.m_bManualGapStarted);
    EXPECT_EQ(s.m_dGapX1, 2.25);
    EXPECT_EQ(s.m_dGapY1, 1.0);
    // The point is held in two pairs of fields. The manual preview draws from the m_dGap pair,
    // which a gap lookup can reset, so a change must keep both filled here.
    EXPECT_EQ(s.m_dManualX, 2.25);
    EXPECT_EQ(s.m_dManualY, 1.0);
    EXPECT_THAT(drawing.store->gaps, ElementsAre(kGapAtL1));
    EXPECT_EQ(drawing.world.journal.CountOf("GapStore.AddGap"), 0);
}

TEST(ClickManual, FirstClickOnAStoredGapRemovesItAndStartsNothing) {
    BoundCommand drawing({kGapAtL1, kOrphanAtTwo});
    drawing.Start();
    drawing.UseSize(kManual);
    // Projected onto W1 the point is (2, 1), inside the stored gap from 1.997 to 2.003. Before a
    // first point is held, such a click heals the gap and must not also start a new one.
    drawing.Click(kLeft, 2.0, 1.5);
    EXPECT_THAT(drawing.store->gaps, ElementsAre(kGapAtL1));
    EXPECT_FALSE(drawing.State().m_bManualGapStarted);
}

TEST(ClickManual, SecondClickOnAStoredGapCompletesTheManualGap) {
    BoundCommand drawing({kOrphanAtTwo});
    drawing.Start();
    drawing.UseSize(kManual);
    drawing.Click(kLeft, 0.5, 1.5);
    // The second click lands on the stored gap at x = 2, where a first click would remove it. With
    // a manual gap started it is just the end point, so the result runs from 0.5 to 2.0 and the
    // old gap stays.
    drawing.Click(kLeft, 2.0, 1.5);
    ASSERT_EQ(drawing.store->gaps.size(), 2u) << drawing.Journal();
    EXPECT_EQ(drawing.store->gaps[0], kOrphanAtTwo);
    ExpectGapNear(drawing.store->gaps[1], {0.5, 1.0, 2.0, 1.0});
    EXPECT_FALSE(drawing.State().m_bManualGapStarted);
}

TEST(ClickManual, AnotherSizeDoesNothingButAskTheBar) {
    BoundCommand drawing({kGapAtL1});
    drawing.Start();
    // Size 2 is neither kStandard nor kManual. The bar is asked once and then no branch runs,
    // although the click is right on a gapped crossing.
    drawing.UseSize(2);
    drawing.Click(kLeft, 1.0, 1.0);
    EXPECT_THAT(drawing.world.journal.Texts(), ElementsAre("GapBar.GapSize()"));
}

// Right click and other buttons.

TEST(ClickRight, WithNothingBoundOnlyEndsTheCommand) {
    BoundCommand drawing;
    drawing.Start(Preselected::Nothing);
    // The selection is filled beforehand so that the last check can tell a selection left alone
    // from one that was emptied.
    drawing.world.selection->items = {drawing.l1};
    drawing.Click(kRight, 1.0, 1.0);
    EXPECT_EQ(drawing.world.journal.CountOf("Document.SelectSet"), 0);
    EXPECT_EQ(drawing.world.journal.CountOf("DocumentRecord."), 0);
    EXPECT_EQ(drawing.world.commandControl->done, true);
    EXPECT_EQ(drawing.world.selection->items.size(), 1u);
}

TEST(ClickRight, WithAConnectorCommitsEmptiesTheSelectionThenEnds) {
    BoundCommand drawing;
    drawing.Start();
    drawing.Click(kRight, 1.0, 1.0);
    // The document update is closed before the display and selection are cleaned up, and the
    // command is marked done last. The failure table below relies on this order: when emptying the
    // selection fails, done is never set.
    EXPECT_TRUE(drawing.world.journal.InOrder(
        {"DocumentRecord.BeginUpdate", "DocumentRecord.Update", "DocumentRecord.EndUpdate",
         "DynamicDisplay.Clear", "Document.SelectSet", "SelectSet.RemoveAll",
         "EngineApplication.SetStatusPrompt(\" \")", "CommandControl.SetDone(True)"}));
    EXPECT_THAT(drawing.world.selection->items, IsEmpty());
    EXPECT_FALSE(drawing.State().m_oConnector);
    EXPECT_THAT(drawing.world.reporter->reports, IsEmpty());
}

TEST(ClickOtherButtons, DoNothingBoundOrNot) {
    for (Preselected preselected : {Preselected::W1, Preselected::Nothing}) {
        for (std::int16_t button : {0, 3, 4, -1}) {
            SCOPED_TRACE(button);
            BoundCommand drawing({kGapAtL1});
            drawing.Start(preselected);
            // The located object is one that a left click would bind when nothing is bound. An
            // empty journal shows that the button is checked before the object's Type or the bar's
            // size is read.
            drawing.Click(button, 1.0, 1.0, drawing.w1.connector);
            EXPECT_THAT(drawing.world.journal.Texts(), IsEmpty());
        }
    }
}

// A failure in the handler's own steps: one report naming the step reached, and the
// rest of the click does not run.
TEST(ClickFailures, AreReportedWithTheStepReachedAndStopTheClick) {
    // Selects what the click carries: the bindable connector, or a plain object whose Type cannot
    // be read and gives 438.
    enum class Located { W1, ObjectWithoutType };
    struct Case {
        std::string name;
        Preselected preselected;
        Located located;
        std::int32_t size;
        std::function<void(BoundCommand&)> arrange;
        std::int16_t button;
        std::string procedure;
        std::int32_t number;
        std::function<void(BoundCommand&)> check;
    };
    // Each procedure name ends with the step that was current at the failure, or with empty
    // brackets if no step had been named yet. The check functions then look at what the click had
    // already changed and what it never reached.
    const std::vector<Case> cases{
        {"reading the located object's Type", Preselected::Nothing, Located::ObjectWithoutType,
         kStandard, [](BoundCommand&) {}, kLeft, "Gapping::igMouse1_MouseClick()", 438,
         [](BoundCommand& d) { EXPECT_FALSE(d.State().m_oConnector); }},
        {"the prompt after binding", Preselected::Nothing, Located::W1, kStandard,
         [](BoundCommand& d) { d.world.journal.FailOn("EngineApplication.SetStatusPrompt", 5); },
         kLeft, "Gapping::igMouse1_MouseClick(Selecting Connector)", 5,
         [](BoundCommand& d) { EXPECT_TRUE(d.State().m_oConnector) << "the binding stays"; }},
        {"the bar's gap size", Preselected::W1, Located::W1, kStandard,
         [](BoundCommand& d) { d.world.journal.FailOn("GapBar.GapSize", 5); }, kLeft,
         "Gapping::igMouse1_MouseClick()", 5,
         [](BoundCommand& d) {
             EXPECT_THAT(d.world.journal.Texts(),
                         ElementsAre("GapBar.GapSize()", testing::StartsWith("ErrorReporter.")));
         }},
        {"the nearest crossing's geometry", Preselected::W1, Located::W1, kStandard,
         [](BoundCommand& d) {
             // The click at x = 1.0 lies on L1, so L1 is the nearest crossing. Its geometry is
             // read once while searching, and failing the second read hits the click's own step
             // after the search.
             d.world.journal.FailOn("DrawingObject.GetGeometry", 13).Of("L1").OnCall(2);
         },
         kLeft, "Gapping::igMouse1_MouseClick(Locating closest intersecting object)", 13,
         [](BoundCommand& d) {
             EXPECT_EQ(d.world.journal.CountOf("GapStore."), 0) << "IsGapped is not reached";
         }},
        {"the first manual point", Preselected::W1, Located::W1, kManual,
         [](BoundCommand& d) { d.world.journal.FailOn("Point.Y", 5); }, kLeft,
         "Gapping::igMouse1_MouseClick(Adding gap)", 5,
         [](BoundCommand& d) {
             // The projected point is (1, 1). Its X is stored before Y is read, so the failure
             // leaves m_dGapX1 at 1.0 while the manual pair and the flag are untouched.
             EXPECT_EQ(d.State().m_dGapX1, 1.0) << "what was done stays done";
             EXPECT_EQ(d.State().m_dManualX, 0.0);
             EXPECT_FALSE(d.State().m_bManualGapStarted);
         }},
        {"the second manual point", Preselected::W1, Located::W1, kManual,
         [](BoundCommand& d) {
             // State is set by hand as if a first click had been made at x = 2.5, so that the
             // click under test is the completing one.
             d.State().m_bManualGapStarted = true;
             d.State().m_dManualX = 2.5;
             d.State().m_dManualY = 1.0;
             d.world.journal.FailOn("Point.X", 5);
         },
         kLeft, "Gapping::igMouse1_MouseClick(Adding gap)", 5,
         [](BoundCommand& d) {
             EXPECT_EQ(d.world.journal.CountOf("GeometryFactory.CreateLine"), 0)
                 << "AddManualGap is not reached";
             // The flag is not cleared by the failure, so the manual gap still counts as started.
             EXPECT_TRUE(d.State().m_bManualGapStarted);
         }},
        {"emptying the selection", Preselected::W1, Located::W1, kStandard,
         [](BoundCommand& d) { d.world.journal.FailOn("SelectSet.RemoveAll", 5); }, kRight,
         "Gapping::igMouse1_MouseClick()", 5,
         [](BoundCommand& d) {
             // Done has no value at all, and the application is still held, so the command stays
             // alive after the failed right click.
             EXPECT_FALSE(d.world.commandControl->done.has_value()) << "ExitCommand is not run";
             EXPECT_TRUE(d.State().m_oRadApp);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundCommand drawing;
        drawing.Start(c.preselected);
        drawing.UseSize(c.size);
        // Failures are injected after Start, so they strike the click and not the activation,
        // which uses some of the same calls.
        c.arrange(drawing);
        const platform::Ref<platform::Object> located =
            c.located == Located::ObjectWithoutType
                ? platform::Ref<platform::Object>(drawing.world.MakePlainObject("S1"))
                : platform::Ref<platform::Object>(drawing.w1.connector);
        drawing.Click(c.button, 1.0, 1.5, located);
        ASSERT_EQ(drawing.world.reporter->reports.size(), 1u) << drawing.Journal();
        const fake::Report& report = drawing.world.reporter->reports[0];
        EXPECT_EQ(report.procedure, c.procedure);
        EXPECT_EQ(report.number, c.number);
        EXPECT_EQ(report.style, 48);
        c.check(drawing);
    }
}

}  // namespace
}  // namespace morvane::test
