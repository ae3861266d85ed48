/*
 * Exercises gap placement with the real engine's geometry and mouse events, so stored coordinates
 * come from actual intersections and walks along W1 instead of canned answers. The fixture wires
 * the command to a document, window and ribbon; a test then calls Bind to attach W1 and either
 * hands a crossing line to AddStandardGap or sends clicks through MouseControl. Results are read
 * back from the fake gap store, the bar's heal button and the error reporter. The edits under test
 * and the command work on one shared state, so a test can drive either and inspect
 * command->State().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/CommandControl.h"
#include "Engine/Document.h"
#include "Engine/DrawingObject.h"
#include "Engine/MouseControl.h"
#include "Engine/Sheet.h"
#include "Engine/Window.h"
#include "command/Gapping.h"
#include "command/GappingParts.h"
#include "resources/Pictures.h"
#include "support/GapBar.h"
#include "support/HostServices.h"
#include "support/Journal.h"

namespace morvane {
namespace {

using testing::IsEmpty;

// The command active on the real engine, with recording fakes for the host's services.
// W1 runs from (0, 0) to (0.5, 0) and on up to (0.5, 0.5), with an empty gap store.
class GapEditsOnEngineTest : public testing::Test {
  protected:
    // The bar goes into the ribbon before RaiseInitialize because the site handed to the command
    // does not carry it. W1 gets its store here but is not bound yet; that waits for Bind.
    GapEditsOnEngineTest() {
        auto document = std::make_shared<engine::Document>(sheet);
        auto window = std::make_shared<engine::Window>(1000, 800, 0.001);
        auto application = std::make_shared<engine::Application>(document, window);
        application->EngineRibbonBars()->Add("Gapping")->EngineControls()->Add(bar);
        auto host = std::make_shared<fake::HostApplication>(journal);
        host->radApplication = application;
        commandControl = std::make_shared<engine::CommandControl>(host, reporter);
        mouseControl = std::make_shared<engine::MouseControl>(application, reporter);
        const GappingSite site{commandControl, mouseControl, reporter,
                               std::make_shared<fake::MessageBox>(journal),
                               std::make_shared<fake::Screen>(journal)};
        command = std::make_unique<Gapping>(site);
        // Built from the command's own state and from the command itself, so the command has to
        // exist first. With a state of its own, its edits would not show in command->State().
        parts = std::make_unique<GappingParts>(command->State(), site, EnabledButtons(), *command);
        commandControl->RaiseInitialize();
        store->attached = w1;
        w1->SetGaps(store);
    }

    platform::Ref<engine::DrawingObject> AddLine(const std::string& id, engine::Point from,
                                                 engine::Point to) {
        return sheet->Add(engine::ObjectKind::Line, id, std::vector<engine::Point>{from, to});
    }

    void Bind() {
        command->InitializeMyConnectorObjects(w1);
        // A fatal assertion returns from Bind alone, not from the test that called it, so later
        // checks still run after a failed binding.
        ASSERT_TRUE(platform::SameObject(command->State().m_oGaps, store));
    }

    // Members are initialised in declaration order: the journal precedes the fakes that record
    // into it, and the sheet precedes W1, which is added to it. Destruction runs backwards, so
    // parts goes before command.
    std::shared_ptr<fake::Journal> journal = std::make_shared<fake::Journal>();
    platform::Ref<engine::Sheet> sheet = std::make_shared<engine::Sheet>();
    platform::Ref<engine::DrawingObject> w1 =
        sheet->Add(engine::ObjectKind::Connector, "W1",
                   std::vector<engine::Point>{{0, 0}, {0.5, 0}, {0.5, 0.5}});
    platform::Ref<fake::GapStore> store = std::make_shared<fake::GapStore>(journal, "W1.gaps");
    platform::Ref<fake::ErrorReporter> reporter = std::make_shared<fake::ErrorReporter>(journal);
    platform::Ref<fake::GapBar> bar = std::make_shared<fake::GapBar>(journal);
    platform::Ref<engine::CommandControl> commandControl;
    platform::Ref<engine::MouseControl> mouseControl;
    std::unique_ptr<Gapping> command;
    std::unique_ptr<GappingParts> parts;
};

// Ends are computed in floating point, so exact equality would be too strict. The tolerance is
// still far below the 0.003 walk and the smallest click offset of 0.0001, so a misplaced end
// fails.
void ExpectGap(const fake::Gap& actual, const fake::Gap& expected) {
    EXPECT_NEAR(actual.x1, expected.x1, 1e-12) << actual;
    EXPECT_NEAR(actual.y1, expected.y1, 1e-12) << actual;
    EXPECT_NEAR(actual.x2, expected.x2, 1e-12) << actual;
    EXPECT_NEAR(actual.y2, expected.y2, 1e-12) << actual;
}

struct StandardCase {
    std::string name;
    engine::Point from;
    engine::Point to;
    // The end toward the connector's start, then the one toward its end.
    fake::Gap gap;
};

void PrintTo(const StandardCase& c, std::ostream* out) {
    *out << c.name;
}

class StandardGapOnEngineTest : public GapEditsOnEngineTest,
                                public testing::WithParamInterface<StandardCase> {};

TEST_P(StandardGapOnEngineTest, EndsLieHalfAGapAlongTheConnectorOnEitherSide) {
    const StandardCase& c = GetParam();
    auto crossing = AddLine("L1", c.from, c.to);
    Bind();

    parts->edits.AddStandardGap(crossing);

    ASSERT_EQ(store->gaps.size(), 1U);
    ExpectGap(store->gaps[0], c.gap);
    // An unset value equals neither true nor false, so this also proves that the edit refreshed
    // the button.
    EXPECT_EQ(bar->healButtonEnabled, true);
    EXPECT_THAT(reporter->reports, IsEmpty());
}

// Each end lies 0.003 from the crossing. In NextToAVertex the line meets W1 at (0.5, 0.001):
// toward the start, 0.001 is used up reaching the corner and the other 0.002 leads to (0.498, 0),
// while the other end is (0.5, 0.004). In NearTheStart only 0.001 is left before the first vertex,
// so that end is (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Crossings, StandardGapOnEngineTest,
    testing::Values(StandardCase{"MidSegment", {0.2, -0.1}, {0.2, 0.1}, {0.197, 0, 0.203, 0}},
                    // Measured along the connector, round the corner.
                    StandardCase{
                        "NextToAVertex", {0.4, 0.001}, {0.6, 0.001}, {0.498, 0, 0.5, 0.004}},
                    StandardCase{"OnTheVertex", {0.4, -0.1}, {0.6, 0.1}, {0.497, 0, 0.5, 0.003}},
                    // The walk stops at the first vertex.
                    StandardCase{"NearTheStart", {0.001, -0.1}, {0.001, 0.1}, {0, 0, 0.004, 0}}),
    [](const testing::TestParamInfo<StandardCase>& info) { return info.param.name; });

struct ManualCase {
    std::string name;
    engine::Point first;
    engine::Point second;
    fake::Gap gap;
};

void PrintTo(const ManualCase& c, std::ostream* out) {
    *out << c.name;
}

class ManualGapOnEngineTest : public GapEditsOnEngineTest,
                              public testing::WithParamInterface<ManualCase> {};

TEST_P(ManualGapOnEngineTest, TwoClicksStoreTheGapBetweenTheClosestPoints) {
    const ManualCase& c = GetParam();
    Bind();
    // With this size set, the first click only starts a gap and the second one stores it.
    bar->gapSize = 1;

    mouseControl->Click(1, c.first.x, c.first.y);
    ASSERT_TRUE(command->State().m_bManualGapStarted);
    mouseControl->Click(1, c.second.x, c.second.y);

    ASSERT_EQ(store->gaps.size(), 1U);
    ExpectGap(store->gaps[0], c.gap);
    EXPECT_FALSE(command->State().m_bManualGapStarted);
    EXPECT_THAT(reporter->reports, IsEmpty());
}

// The clicks lie up to 0.0004 off W1 and the stored ends lie on it, so (0.5003, 0.1) becomes (0.5,
// 0.1). Backwards shows that the ends keep the order of the clicks and are not sorted along the
// connector.
INSTANTIATE_TEST_SUITE_P(
    Points, ManualGapOnEngineTest,
    testing::Values(ManualCase{"OnOneSegment", {0.2, 0.0004}, {0.3, -0.0002}, {0.2, 0, 0.3, 0}},
                    ManualCase{"RoundTheCorner", {0.4, 0.0003}, {0.5003, 0.1}, {0.4, 0, 0.5, 0.1}},
                    ManualCase{"Backwards", {0.5002, 0.3}, {0.1, 0.0001}, {0.5, 0.3, 0.1, 0}}),
    [](const testing::TestParamInfo<ManualCase>& info) { return info.param.name; });

// The clicks differ, but both have (0.25, 0) as their closest point on W1. Sameness is therefore
// judged after that step, and the pair still ends the manual gap and refreshes the button.
TEST_F(GapEditsOnEngineTest, ManualClicksOnTheSamePointStoreNothing) {
    Bind();
    bar->gapSize = 1;

    mouseControl->Click(1, 0.25, 0.0002);
    mouseControl->Click(1, 0.25, -0.0003);

    EXPECT_THAT(store->gaps, IsEmpty());
    EXPECT_FALSE(command->State().m_bManualGapStarted);
    EXPECT_EQ(bar->healButtonEnabled, false);
    EXPECT_THAT(reporter->reports, IsEmpty());
}

}  // namespace
}  // namespace morvane
