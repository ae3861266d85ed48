/*
 * Checks the life of the Gapping command from creation through activation to its end. Building it
 * sets the bar values; the Initialize event then collects the engine objects, subscribes to the
 * gap bar, binds a connector that comes first in the selection and writes a prompt. ExitCommand or
 * the Terminate event undoes this, records a bound connector and tells the command control that it
 * is done. Activation stops at its first failing step, whereas the ending goes on past failures.
 * The tests drive the command through the fake command control and compare its state, the journal
 * and the reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/Gapping.h"
#include "state/PromptTexts.h"
#include "support/World.h"

namespace morvane {
namespace {

using platform::kConnectorType;

struct TwipsCase {
    double twipsPerPixel;
    std::int32_t preferredWidth;
};

class Creation : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(Creation, SetsTheRibbonBarValuesFromTheScreen) {
    fake::World world;
    world.screen->twipsPerPixelX = GetParam().twipsPerPixel;
    Gapping command(world.Site());
    EXPECT_EQ(command.Caption(), "Break\\Gapping");
    EXPECT_EQ(command.PreferredWidth(), GetParam().preferredWidth);
    EXPECT_EQ(command.PreferredDockState(), 16);
    EXPECT_EQ(command.PreferredHeight(), 0);
    EXPECT_TRUE(world.reporter->reports.empty());
}

// 4000 / 15 = 266.67; 4000 / 12 = 333.33; 4000 / 6 = 666.67; 4000 / 16 = 250 exactly;
// 4000 / 3200 = 1.25 and 4000 / 1600 = 2.5, the half going to the even neighbour.
INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, Creation,
                         ::testing::Values(TwipsCase{15, 267}, TwipsCase{12, 333},
                                           TwipsCase{6, 667}, TwipsCase{16, 250},
                                           TwipsCase{1600, 2}, TwipsCase{4000.0 / 3.5, 4}));

TEST(CreationFailure, IsReportedAndLeavesTheRestAtTheirDefaults) {
    fake::World world;
    // The failure is arranged before the command is built because the constructor itself reads the
    // screen. The caption is set ahead of that read and survives; width and dock state come after
    // it and stay 0.
    world.journal.FailOn("Screen.TwipsPerPixelX", 91);
    Gapping command(world.Site());
    ASSERT_EQ(world.reporter->Procedures(), std::vector<std::string>{"UserControl_Initialize"});
    const fake::Report& report = world.reporter->reports.front();
    EXPECT_EQ(report.number, 91);
    EXPECT_EQ(report.source, fake::kFailureSource);
    EXPECT_EQ(report.style, 48);
    EXPECT_EQ(report.reserved1, 0);
    EXPECT_EQ(report.reserved2, 0);
    EXPECT_EQ(command.Caption(), "Break\\Gapping");
    EXPECT_EQ(command.PreferredWidth(), 0);
    EXPECT_EQ(command.PreferredDockState(), 0);
}

TEST(RibbonBarProperties, RibbonBarStaysFalseAndTheOthersKeepWhatIsWritten) {
    fake::World world;
    Gapping command(world.Site());
    // The setter accepts the value and drops it, so reading back gives false even after true was
    // written.
    command.SetRibbonBar(true);
    EXPECT_FALSE(command.RibbonBar());
    command.SetCaption("Other");
    command.SetPreferredWidth(11);
    command.SetPreferredHeight(22);
    command.SetPreferredDockState(33);
    EXPECT_EQ(command.Caption(), "Other");
    EXPECT_EQ(command.PreferredWidth(), 11);
    EXPECT_EQ(command.PreferredHeight(), 22);
    EXPECT_EQ(command.PreferredDockState(), 33);
}

TEST(CommandInitialize, HandsTheVeryHostCommandToTheCommandControl) {
    fake::World world;
    Gapping command(world.Site());
    const auto hostCommand = world.MakePlainObject("HostCommand");
    command.Command_Initialize(hostCommand);
    EXPECT_TRUE(platform::SameObject(world.commandControl->command, hostCommand));

    // A refusal by the command control is reported and does not reach the caller.
    world.journal.FailOn("CommandControl.SetCommand", 438);
    command.Command_Initialize(hostCommand);
    EXPECT_EQ(world.reporter->Procedures(), std::vector<std::string>{"Command_Initialize"});
}

class Activation : public ::testing::Test {
  protected:
    fake::World world;
    std::unique_ptr<Gapping> command;

    void Activate() {
        command = std::make_unique<Gapping>(world.Site());
        // Dropping the calls made by the constructor leaves activation's own in the journal.
        world.journal.Clear();
        world.commandControl->RaiseInitialize();
    }
    const GappingState& State() const { return command->State(); }
};

TEST_F(Activation, TakesTheEngineObjectsAndTheBar) {
    Activate();
    EXPECT_TRUE(platform::SameObject(State().m_oApplication, world.host));
    EXPECT_TRUE(platform::SameObject(State().m_oRadApp, world.application));
    EXPECT_TRUE(platform::SameObject(State().m_oDocument, world.document));
    EXPECT_TRUE(platform::SameObject(State().m_oSheet, world.sheet));
    EXPECT_TRUE(platform::SameObject(State().m_oGeomFactory, world.factory));
    EXPECT_TRUE(platform::SameObject(State().m_oDynDisplay, world.display));
    EXPECT_TRUE(platform::SameObject(State().m_oGappingControl, world.gapBar));
    // The bar knows the command by its event interface, so the pointer compared is the command
    // converted to IGapBarEvents.
    EXPECT_EQ(world.gapBar->sinks, (std::vector<IGapBarEvents*>{command.get()}));
    EXPECT_EQ(world.mouseControl->locateHighlight, false);
    EXPECT_EQ(State().m_lDisplayStyle, world.application->displayStyle);
    EXPECT_FALSE(State().m_bExiting);
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(Activation, WithAnEmptySelectionAsksForAConnection) {
    Activate();
    EXPECT_FALSE(State().m_oConnector);
    EXPECT_EQ(world.journal.CountOf("SelectSet.RemoveAll"), 0);
    EXPECT_EQ(world.application->prompts,
              std::vector<std::string>{PromptText(Prompt::SelectConnection)});
}

// W1 is second in the selection and could be bound, but the first item alone decides: one Item
// call, no call on W1, and the whole selection emptied.
TEST_F(Activation, WithAnotherObjectFirstEmptiesTheSelectionAndLooksNoFurther) {
    const auto line = world.MakeLineCrossing("L1", 0, -1, 0, 1);
    const auto w1 = world.MakeConnector("W1", {-1, 0, 1, 0});
    world.Select({line, w1.connector});
    Activate();
    EXPECT_FALSE(State().m_oConnector);
    EXPECT_EQ(world.journal.CountOf("SelectSet.Item"), 1);
    EXPECT_EQ(world.journal.CountOf("SelectSet.RemoveAll"), 1);
    EXPECT_TRUE(world.journal.CallsOn("W1").empty());
    EXPECT_EQ(world.application->prompts,
              std::vector<std::string>{PromptText(Prompt::SelectConnection)});
}

TEST_F(Activation, WithAConnectorFirstBindsItAndKeepsTheSelection) {
    const auto w1 = world.MakeConnector("W1", {-1, 0, 1, 0});
    // Without an object to cross, the scan would find nothing and end the command instead of
    // leaving W1 bound.
    world.MakeLineCrossing("L1", 0, -1, 0, 1);
    world.Select({w1.connector});
    Activate();
    EXPECT_TRUE(platform::SameObject(State().m_oConnector, w1.connector));
    EXPECT_EQ(State().m_lIntersectCount, 1);
    EXPECT_EQ(world.journal.CountOf("SelectSet.RemoveAll"), 0);
    EXPECT_EQ(world.application->prompts,
              std::vector<std::string>{PromptText(Prompt::PlaceGapAfterActivation)});
}

TEST_F(Activation, ResetsTheManualGapAndTheEndedFlag) {
    // Both flags are raised by hand to stand for what an earlier run left behind. Activation has
    // to lower them, or the command would count as ended from the start.
    command = std::make_unique<Gapping>(world.Site());
    command->State().m_bManualGapStarted = true;
    command->State().m_bExiting = true;
    world.commandControl->RaiseInitialize();
    EXPECT_FALSE(State().m_bManualGapStarted);
    EXPECT_FALSE(State().m_bExiting);
}

// A failing step is reported once and stops activation; what was set before stays set.
struct FailingStep {
    const char* call;
    bool applicationSet;
    bool documentSet;
    bool displaySet;
    bool barHeld;
};

class ActivationFailure : public ::testing::TestWithParam<FailingStep> {};

// W1 is selected so that an activation running on past the failure would bind it and write a
// prompt; that neither happens shows it stopped.
TEST_P(ActivationFailure, IsReportedAndStopsThere) {
    fake::World world;
    const auto w1 = world.MakeConnector("W1", {-1, 0, 1, 0});
    world.Select({w1.connector});
    Gapping command(world.Site());
    world.journal.FailOn(GetParam().call, 5);
    world.commandControl->RaiseInitialize();

    ASSERT_EQ(world.reporter->Procedures(), std::vector<std::string>{"igCommand1_Initialize"});
    EXPECT_EQ(world.reporter->reports.front().number, 5);
    const GappingState& s = command.State();
    EXPECT_EQ(static_cast<bool>(s.m_oApplication), GetParam().applicationSet);
    EXPECT_EQ(static_cast<bool>(s.m_oDocument), GetParam().documentSet);
    EXPECT_EQ(static_cast<bool>(s.m_oDynDisplay), GetParam().displaySet);
    EXPECT_EQ(static_cast<bool>(s.m_oGappingControl), GetParam().barHeld);
    EXPECT_FALSE(s.m_oConnector);
    EXPECT_TRUE(world.application->prompts.empty());
}

// The rows follow the order of activation, so the flags turn true from left to right. The host
// application is stored before its RADApplication is asked for, and the document before the
// display. From Document.SelectSet on all four are held, and what is missing is the binding and
// the prompt.
INSTANTIATE_TEST_SUITE_P(
    Steps, ActivationFailure,
    ::testing::Values(FailingStep{"HostApplication.RADApplication", true, false, false, false},
                      FailingStep{"EngineApplication.ActiveDocument", true, false, false, false},
                      FailingStep{"EngineApplication.DynamicDisplay", true, true, false, false},
                      FailingStep{"MouseControl.SetLocateHighlight", true, true, true, false},
                      FailingStep{"RibbonBars.Item", true, true, true, false},
                      FailingStep{"Document.SelectSet", true, true, true, true},
                      FailingStep{"SelectSet.Count", true, true, true, true},
                      FailingStep{"Connector.Type", true, true, true, true}));

// The missing bar stops activation before the selection is looked at, so the line stays selected,
// although with a bar present it would have been removed.
TEST(ActivationWithoutBar, ReportsAndLeavesSelectionAndPromptAlone) {
    fake::World world;
    const auto line = world.MakeLineCrossing("L1", 0, -1, 0, 1);
    world.Select({line});
    world.RemoveGapBar();
    Gapping command(world.Site());
    world.commandControl->RaiseInitialize();
    EXPECT_EQ(world.reporter->Procedures(), std::vector<std::string>{"igCommand1_Initialize"});
    EXPECT_FALSE(command.State().m_oGappingControl);
    EXPECT_EQ(world.journal.CountOf("Document.SelectSet"), 0);
    EXPECT_EQ(world.selection->items.size(), 1U);
    EXPECT_TRUE(world.application->prompts.empty());
}

// The scan finds nothing, shows a message and ends the command while activation is still running.
// The ending writes its blank prompt and lets the application go, so activation's own prompt has
// no application to go to and fails with 91. The blank therefore remains the one prompt written.
TEST(ActivationEndedByTheScan, ReportsThePromptThatCannotBeWritten) {
    fake::World world;
    const auto w1 = world.MakeConnector("W1", {-1, 0, 1, 0});
    world.Select({w1.connector});
    world.FindNothingInBox();
    Gapping command(world.Site());
    world.commandControl->RaiseInitialize();

    EXPECT_EQ(world.messageBox->shown.size(), 1U);
    EXPECT_TRUE(command.State().m_bExiting);
    EXPECT_EQ(world.commandControl->done, std::optional<bool>(true));
    ASSERT_EQ(world.reporter->Procedures(), std::vector<std::string>{"igCommand1_Initialize"});
    EXPECT_EQ(world.reporter->reports.front().number, 91);
    EXPECT_EQ(world.application->prompts, std::vector<std::string>{" "});
}

class Ending : public ::testing::Test {
  protected:
    fake::World world;
    fake::ConnectorParts w1 = world.MakeConnector("W1", {-1, 0, 1, 0});
    std::unique_ptr<Gapping> command;

    // L1 gives the scan a crossing, so that activation with W1 does not end the command by itself.
    // The journal and the prompts are emptied last, leaving just the ending to be examined.
    void Start(bool withConnector) {
        world.MakeLineCrossing("L1", 0, -1, 0, 1);
        if (withConnector) {
            world.Select({w1.connector});
        }
        command = std::make_unique<Gapping>(world.Site());
        world.commandControl->RaiseInitialize();
        world.journal.Clear();
        world.application->prompts.clear();
    }
    const GappingState& State() const { return command->State(); }
    void ExpectEngineObjectsLetGo() const {
        EXPECT_FALSE(State().m_oDynDisplay);
        EXPECT_FALSE(State().m_oGeomFactory);
        EXPECT_FALSE(State().m_oSheet);
        EXPECT_FALSE(State().m_oDocument);
        EXPECT_FALSE(State().m_oRadApp);
        EXPECT_FALSE(State().m_oApplication);
    }
};

// The record has to come early because it reaches the database through the host application, which
// the ending lets go. SetDone is the last call of all. The gap bar stays held, in keeping with a
// subscription that lasts until the command is destroyed.
TEST_F(Ending, RecordsTheConnectorThenClearsBlanksAndSaysDone) {
    Start(true);
    command->ExitCommand();
    EXPECT_TRUE(world.journal.InOrder({
        "DocumentRecord.BeginUpdate()",
        "DocumentRecord.Update(W1.record)",
        "DocumentRecord.EndUpdate()",
        "DynamicDisplay.Clear()",
        "Window.Repaint()",
        "EngineApplication.SetStatusPrompt(\" \")",
        "CommandControl.SetDone(True)",
    }));
    EXPECT_EQ(world.journal.Texts().back(), "CommandControl.SetDone(True)");
    EXPECT_FALSE(State().m_oConnector);
    ExpectEngineObjectsLetGo();
    EXPECT_TRUE(State().m_bExiting);
    EXPECT_TRUE(platform::SameObject(State().m_oGappingControl, world.gapBar));
    EXPECT_TRUE(world.reporter->reports.empty());
}

// With nothing bound the ending skips the whole of letting go, and with it the clearing of the
// preview; the blank prompt and the done signal still follow.
TEST_F(Ending, WithoutAConnectorMakesNoRecordAndLeavesThePreview) {
    Start(false);
    command->ExitCommand();
    EXPECT_EQ(world.journal.CountOf("HostApplication.DBServer"), 0);
    EXPECT_EQ(world.journal.CountOf("DynamicDisplay.Clear"), 0);
    EXPECT_EQ(world.application->prompts, std::vector<std::string>{" "});
    EXPECT_EQ(world.commandControl->done, std::optional<bool>(true));
    ExpectEngineObjectsLetGo();
}

// The first end has released the connector and the application, so the second has nothing to
// record and no prompt to blank.
TEST_F(Ending, TwiceOnlySaysDoneAgain) {
    Start(true);
    command->ExitCommand();
    world.journal.Clear();
    command->ExitCommand();
    EXPECT_EQ(world.journal.Texts(), std::vector<std::string>{"CommandControl.SetDone(True)"});
    EXPECT_TRUE(State().m_bExiting);
}

// Every step of the end runs whatever fails before it; only the procedures it calls
// that have a handler of their own report.
struct PassedFailure {
    const char* call;
    // Procedures expected in the reports, empty when the failure passes in silence.
    std::vector<std::string> reported;
};

class EndingPastFailures : public Ending, public ::testing::WithParamInterface<PassedFailure> {};

TEST_P(EndingPastFailures, GoesOnToTheLastStep) {
    Start(true);
    world.journal.FailOn(GetParam().call, 91);
    command->ExitCommand();
    EXPECT_EQ(world.commandControl->done, std::optional<bool>(true));
    EXPECT_FALSE(State().m_oConnector);
    ExpectEngineObjectsLetGo();
    EXPECT_TRUE(State().m_bExiting);
    EXPECT_EQ(world.reporter->Procedures(), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Steps, EndingPastFailures,
                         ::testing::Values(PassedFailure{"DocumentRecord.Update", {"UpdateObject"}},
                                           PassedFailure{"GapBar.EnableHealButton",
                                                         {"SetHealButtonStatus"}},
                                           PassedFailure{"DynamicDisplay.Clear", {}},
                                           PassedFailure{"Window.Repaint", {}},
                                           PassedFailure{"EngineApplication.SetStatusPrompt", {}}));

// A failing SetDone is not reported and does not undo the end.
TEST_F(Ending, ACommandControlThatRefusesDoneStillLeavesTheCommandEnded) {
    Start(false);
    world.journal.FailOn("CommandControl.SetDone", 438);
    command->ExitCommand();
    EXPECT_TRUE(State().m_bExiting);
    EXPECT_TRUE(world.reporter->reports.empty());
}

// Terminate on a running command takes the same way out as ExitCommand, record and done signal
// included.
TEST_F(Ending, TerminateWithoutExitEndsInFullWithTheRecord) {
    Start(true);
    world.commandControl->RaiseTerminate();
    EXPECT_EQ(world.documentRecord->updated.size(), 1U);
    EXPECT_EQ(world.commandControl->done, std::optional<bool>(true));
    EXPECT_TRUE(State().m_bExiting);
}

// Unlike a second ExitCommand, a Terminate after the end does not even say done again.
TEST_F(Ending, TerminateAfterExitDoesNothing) {
    Start(true);
    command->ExitCommand();
    world.journal.Clear();
    world.commandControl->RaiseTerminate();
    EXPECT_TRUE(world.journal.Texts().empty());
}

// SetDone here raises Terminate before it returns, so the command has to count as ended before it
// makes that call. Otherwise the nested end would call SetDone once more.
TEST_F(Ending, TerminateRaisedFromDoneRunsNoSecondEnd) {
    Start(true);
    world.commandControl->terminateWhenDone = true;
    command->ExitCommand();
    EXPECT_EQ(world.journal.CountOf("CommandControl.SetDone"), 1);
    EXPECT_EQ(world.documentRecord->updated.size(), 1U);
}

// The selection still holds W1, so the new activation binds it again and takes back the
// application that the end let go.
TEST_F(Ending, ANewActivationAfterTheEndStartsAgain) {
    Start(true);
    command->ExitCommand();
    world.commandControl->RaiseInitialize();
    EXPECT_FALSE(State().m_bExiting);
    EXPECT_TRUE(platform::SameObject(State().m_oRadApp, world.application));
    EXPECT_TRUE(platform::SameObject(State().m_oConnector, w1.connector));
}

TEST(Subscription, LastsPastTheEndUntilTheCommandIsDestroyed) {
    fake::World world;
    {
        // The inner block destroys the command while the world lives on, so the fakes can be asked
        // afterwards whether their sinks are gone. Ending must not unsubscribe, since a new
        // activation reaches the command through the command control's sink.
        Gapping command(world.Site());
        world.commandControl->RaiseInitialize();
        command.ExitCommand();
        EXPECT_EQ(world.journal.CountOf("GapBar.Unadvise"), 0);
    }
    EXPECT_EQ(world.journal.CountOf("GapBar.Unadvise"), 1);
    EXPECT_EQ(world.commandControl->sink, nullptr);
    EXPECT_EQ(world.mouseControl->sink, nullptr);
}

}  // namespace
}  // namespace morvane
