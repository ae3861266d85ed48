/*
 * Runs the real GapBar and the real Gapping command together on a fake platform and checks that
 * they find each other and stay in step. Initialization makes the command look up the control
 * hosted on the ribbon bar and subscribe to its heal event; mouse clicks then travel from the
 * widget through the bar to the command and on to the gap store. Bar and command share one
 * reporter, so its list shows which side caught an error. A second fixture takes the bar away
 * before activation.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>

#include "command/Gapping.h"
#include "gapbar/GapBar.h"
#include "interaction/GapSizeSetting.h"
#include "support/World.h"

namespace morvane::test {
namespace {

constexpr auto kInvalidCall = static_cast<std::int32_t>(platform::ErrorNumber::InvalidCall);

// The command on the recording fake platform, with the real bar on the ribbon bar
// "Gapping" and a preselected connector that has one gap where a line crosses it.
class ActivationWithTheBar : public ::testing::Test {
  protected:
    // The bar is hosted before any command exists, because a command looks for it during
    // initialization. The widget is shown and exposed first since the tests click on it. The gap
    // from 0.497 to 0.503 is centred on the crossing at x = 0.5.
    ActivationWithTheBar() {
        world.gapBarControl->object = bar;
        bar->Widget().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar->Widget()));
        wire = world.MakeConnector("W1", {0.0, 0.0, 1.0, 0.0});
        gaps = world.GiveGaps(wire, {{0.497, 0.0, 0.503, 0.0}});
        world.MakeLineCrossing("L1", 0.5, -0.5, 0.5, 0.5);
        world.Select({wire.connector});
    }

    // Each click flips the switch. It must be on before ClickHeal, because the toolbar around the
    // heal button is disabled otherwise and the click is lost.
    void ClickGapUngap() { QTest::mouseClick(&bar->Widget().Check1(), Qt::LeftButton); }
    void ClickHeal() { QTest::mouseClick(&bar->Widget().HealButtonWidget(), Qt::LeftButton); }
    // Tells the button's own state, as the command sets it, whatever the state of the toolbar
    // around it.
    bool HealButtonOn() const { return bar->Widget().HealButton().isEnabled(); }

    fake::World world;
    // Built from the world's reporter and screen, so the world has to be declared above it.
    std::shared_ptr<GapBar> bar = std::make_shared<GapBar>(world.reporter, world.screen);
    fake::ConnectorParts wire;
    platform::Ref<fake::GapStore> gaps;
};

TEST_F(ActivationWithTheBar, FindsTheBarAndHealsTheBoundConnectorThroughIt) {
    Gapping command(world.Site());
    world.commandControl->RaiseInitialize();

    ASSERT_TRUE(world.reporter->reports.empty()) << world.reporter->reports.front();
    EXPECT_TRUE(platform::SameObject(command.State().m_oGappingControl, bar));
    EXPECT_TRUE(HealButtonOn()) << "binding a connector with a gap enables the heal button";

    ClickGapUngap();
    ClickHeal();
    EXPECT_TRUE(gaps->gaps.empty());
    EXPECT_FALSE(HealButtonOn());
    EXPECT_EQ(world.journal.CountOf("GapStore.RemoveAll"), 1);
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(ActivationWithTheBar, CommandReadsTheSizeChosenOnTheBar) {
    Gapping command(world.Site());
    world.commandControl->RaiseInitialize();
    EXPECT_EQ(GetGapSizeSetting(command.State()), 0);

    ClickGapUngap();
    // Entry 1 is the manual size. The command reads it from the bar at the time of asking, so no
    // event is needed for it to see the change.
    bar->Widget().cboSize().setCurrentIndex(1);
    EXPECT_EQ(GetGapSizeSetting(command.State()), 1);
}

TEST_F(ActivationWithTheBar, SubscriptionOutlivesTheEndOfTheCommandAndNotTheControl) {
    auto command = std::make_unique<Gapping>(world.Site());
    world.commandControl->RaiseInitialize();
    ClickGapUngap();
    // Terminating unbinds the connector but leaves the command subscribed to the bar; only
    // destroying the command ends the subscription.
    world.commandControl->RaiseTerminate();

    // With no connector bound, the command's handler switches the button off.
    bar->EnableHealButton(true);
    ClickHeal();
    EXPECT_FALSE(HealButtonOn()) << "the ended command still hears HealAllGaps";

    command.reset();
    bar->EnableHealButton(true);
    ClickHeal();
    // The button stays on because nobody is left to switch it off.
    EXPECT_TRUE(HealButtonOn()) << "a destroyed command was still advised";
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(ActivationWithTheBar, GapStoreFailingDuringHealIsReportedByTheBarWhichGoesOn) {
    Gapping command(world.Site());
    world.commandControl->RaiseInitialize();
    ClickGapUngap();

    // The error starts in the store, passes through the command's handler and is caught in the
    // bar's click handler, so the bar's procedure name appears with the store's number and source.
    world.journal.FailOn("GapStore.RemoveAll", kInvalidCall);
    ClickHeal();
    ASSERT_EQ(world.reporter->Procedures(), std::vector<std::string>{"tbarButtons_ButtonClick"});
    EXPECT_EQ(world.reporter->reports.front().number, kInvalidCall);
    EXPECT_EQ(world.reporter->reports.front().source, fake::kFailureSource);
    EXPECT_EQ(gaps->gaps.size(), 1u);

    world.journal.StopFailing();
    ClickHeal();
    EXPECT_TRUE(gaps->gaps.empty());
    // Still the one report from the failed attempt: the repeated click healed without a new one.
    EXPECT_EQ(world.reporter->reports.size(), 1u);
}

// `takeAway` spoils the world before the command is made, and `number` is the error that
// activation must then report.
struct MissingBarCase {
    const char* name;
    std::function<void(fake::World&)> takeAway;
    std::int32_t number;
};

// GoogleTest finds this by name and prints the row's name instead of its raw bytes.
void PrintTo(const MissingBarCase& row, std::ostream* out) {
    *out << row.name;
}

class ActivationWithoutTheBar : public ::testing::TestWithParam<MissingBarCase> {};

TEST_P(ActivationWithoutTheBar, ReportsAndLeavesSelectionAndPromptAlone) {
    fake::World world;
    GetParam().takeAway(world);
    // Not a connector: had activation gone on, it would have emptied the selection.
    const auto stranger = world.MakePlainObject("P1");
    world.Select({stranger});

    Gapping command(world.Site());
    world.commandControl->RaiseInitialize();

    ASSERT_EQ(world.reporter->Procedures(), std::vector<std::string>{"igCommand1_Initialize"});
    EXPECT_EQ(world.reporter->reports.front().number, GetParam().number);
    // Activation stops at the failed lookup, so no control is kept and neither the selection nor
    // the prompt is touched.
    EXPECT_EQ(command.State().m_oGappingControl, nullptr);
    EXPECT_EQ(world.selection->items.size(), 1u);
    EXPECT_EQ(world.journal.CountOf("SelectSet."), 0);
    EXPECT_TRUE(world.application->prompts.empty());
}

// A missing ribbon bar and a hosted object of the wrong type give different error numbers, so the
// two lookup steps can be told apart.
INSTANTIATE_TEST_SUITE_P(
    Activation, ActivationWithoutTheBar,
    ::testing::Values(
        MissingBarCase{"NoRibbonBarGapping", [](fake::World& world) { world.RemoveGapBar(); },
                       kInvalidCall},
        MissingBarCase{"HostedControlIsNotAGapBar",
                       [](fake::World& world) {
                           world.gapBarControl->object = world.MakePlainObject("NotABar");
                       },
                       static_cast<std::int32_t>(platform::ErrorNumber::TypeMismatch)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::test
