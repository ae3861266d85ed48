/*
 * Follows one connector through its life in the command: bound, replaced, let go and recorded in
 * the database. Binding first lets go of the old connector, which records it, resets the state and
 * refreshes the display, and then reads the new connector's parts and scans for crossings. The
 * fixture holds two connectors and one line across both, and the tests read the shared journal to
 * check the order of these steps. Failures are injected by call name, to show which steps still
 * run and which procedure reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/Gapping.h"
#include "command/GappingParts.h"
#include "resources/Pictures.h"
#include "support/World.h"

namespace morvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// W1 and W2 run side by side, one unit apart; L1 crosses both. The command is active
// with nothing selected, so nothing is bound yet.
class ConnectorBindingTest : public testing::Test {
  protected:
    ConnectorBindingTest() { world.commandControl->RaiseInitialize(); }

    GappingState& State() { return command.State(); }

    // Binds W1 and forgets what that did.
    void BindW1() {
        command.InitializeMyConnectorObjects(w1.connector);
        ASSERT_TRUE(platform::SameObject(State().m_oConnector, w1.connector));
        world.journal.Clear();
        world.reporter->reports.clear();
    }

    // Checks the four references alone. Vertices and orphans are not looked at, since letting go
    // leaves them as they were.
    void ExpectNothingBound() {
        EXPECT_FALSE(State().m_oConnector);
        EXPECT_FALSE(State().m_oGraphic);
        EXPECT_FALSE(State().m_oGeometry);
        EXPECT_FALSE(State().m_oGaps);
    }

    // Records handed over for update since the world was made. BindW1 clears the journal but not
    // this list.
    std::vector<platform::Ref<platform::IConnectorRecord>> Recorded() const {
        return world.documentRecord->updated;
    }

    // The world comes first because all the members below are built from it, and the command
    // precedes the parts, which work on its state. W1's gap covers x = 1, where L1 crosses, so a
    // scan does not count it as an orphan. W2's store is empty.
    fake::World world;
    fake::ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 4, 0});
    fake::ConnectorParts w2 = world.MakeConnector("W2", {0, 1, 4, 1});
    platform::Ref<fake::DrawingObject> l1 = world.MakeLineCrossing("L1", 1, -1, 1, 2);
    platform::Ref<fake::GapStore> w1Gaps = world.GiveGaps(w1, {{0.997, 0, 1.003, 0}});
    platform::Ref<fake::GapStore> w2Gaps = world.GiveGaps(w2, {});
    Gapping command{world.Site()};
    GappingParts parts{command.State(), world.Site(), EnabledButtons(), command};
};

// Binding.

TEST_F(ConnectorBindingTest, RebindingRecordsTheOldConnectorBeforeReadingTheNew) {
    BindW1();

    command.InitializeMyConnectorObjects(w2.connector);

    // Two lookups are made, one for the connector's own record and one for the document's. The
    // second yields the object on which the update is opened, made and closed.
    EXPECT_TRUE(
        world.journal.InOrder({"HostApplication.DBServer()", "DatabaseServer.RecordLookup()",
                               "RecordLookup.Query(W1)", "DatabaseServer.RecordLookup()",
                               "RecordLookup.Query(Document)", "DocumentRecord.BeginUpdate()",
                               "DocumentRecord.Update(W1.record)", "DocumentRecord.EndUpdate()"}));
    EXPECT_THAT(world.journal.CallsOn("DocumentRecord"),
                ElementsAre("DocumentRecord.BeginUpdate()", "DocumentRecord.Update(W1.record)",
                            "DocumentRecord.EndUpdate()"));
    const auto recorded = world.journal.Find("DocumentRecord.EndUpdate");
    ASSERT_TRUE(recorded);
    const auto& entries = world.journal.Entries();
    // Looks at each journal entry up to the closing of the update. One call on W2 in that stretch
    // would mean the new connector was touched while the old one was still unsaved.
    for (std::size_t i = 0; i < *recorded; ++i) {
        EXPECT_NE(entries[i].object, "W2") << "read before W1 was recorded: " << entries[i].Text();
    }
    EXPECT_THAT(Recorded(), ElementsAre(w1.record));
    EXPECT_TRUE(platform::SameObject(State().m_oConnector, w2.connector));
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

TEST_F(ConnectorBindingTest, BindingAfreshTakesTheDrawingsGapAsItIsNow) {
    BindW1();
    // Changed after the first binding, so the new width can take effect through the second. L1
    // crosses at 1, and walking 0.05 either way gives 0.95 and 1.05. The new gap comes second,
    // after the one W1 already had.
    world.document->standardGap = 0.05;

    command.InitializeMyConnectorObjects(w1.connector);
    parts.edits.AddStandardGap(l1);

    ASSERT_EQ(w1Gaps->gaps.size(), 2U);
    EXPECT_NEAR(w1Gaps->gaps[1].x1, 0.95, 1e-12);
    EXPECT_NEAR(w1Gaps->gaps[1].x2, 1.05, 1e-12);
}

// With no old connector there is nothing to record, but the other steps of letting go still run,
// and they run before the new connector is read. The heal button goes off because no store is held
// at that moment.
TEST_F(ConnectorBindingTest, FirstBindingRecordsNothingButClearsAndRepaints) {
    world.journal.Clear();

    command.InitializeMyConnectorObjects(w1.connector);

    EXPECT_EQ(world.journal.CountOf("HostApplication.DBServer"), 0);
    EXPECT_EQ(world.journal.CountOf("DatabaseServer."), 0);
    EXPECT_EQ(world.journal.CountOf("DocumentRecord."), 0);
    EXPECT_TRUE(world.journal.InOrder({"GapBar.EnableHealButton(False)", "DynamicDisplay.Clear()",
                                       "EngineApplication.ActiveWindow()", "Window.Repaint()",
                                       "Connector.Graphic()"}));
}

TEST_F(ConnectorBindingTest, BindingTakesTheConnectorsPartsSetsTheHealButtonAndScans) {
    // Nine stale numbers, longer than what W1 needs. They must be replaced and not merely
    // overwritten in part: two vertices give exactly four numbers.
    State().m_aVertices.assign(9, 7.0);
    world.journal.Clear();

    command.InitializeMyConnectorObjects(w1.connector);

    EXPECT_TRUE(platform::SameObject(State().m_oConnector, w1.connector));
    EXPECT_TRUE(platform::SameObject(State().m_oGraphic, w1.graphic));
    EXPECT_TRUE(platform::SameObject(State().m_oGeometry, w1.geometry));
    EXPECT_TRUE(platform::SameObject(State().m_oGaps, w1Gaps));
    EXPECT_EQ(State().m_lVertexCount, 2);
    EXPECT_EQ(State().m_aVertices, (std::vector<double>{0, 0, 4, 0}));
    EXPECT_EQ(world.gapBar->healButtonEnabled, true);
    // L1 is the single crossing. W2 runs parallel to W1 and is not counted.
    EXPECT_EQ(State().m_lIntersectCount, 1);
    EXPECT_EQ(world.journal.CountOf("Sheet.CreateComponent"), 0);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

TEST_F(ConnectorBindingTest, ConnectorWithoutStoreGetsOneCreatedAndAttached) {
    auto w3 = world.MakeConnector("W3", {0, 2, 4, 2});
    world.journal.Clear();

    command.InitializeMyConnectorObjects(w3.connector);

    ASSERT_EQ(world.sheet->createdStores.size(), 1U);
    const auto& created = world.sheet->createdStores[0];
    // The connector is asked for its own store first; a new one is made because there is none, and
    // it is attached before the vertices are read. From then on the state and the drawing object
    // refer to the same store.
    EXPECT_TRUE(world.journal.InOrder(
        {"DrawingObject.Gaps()",
         std::string("Sheet.CreateComponent(\"") + platform::kGapStoreClassId + "\")",
         "StoreHolder.Store()", "GapStore.Attach(W3)", "Connector.GetVertices()"}));
    EXPECT_TRUE(platform::SameObject(State().m_oGaps, created));
    EXPECT_TRUE(platform::SameObject(w3.graphic->gaps, created));
    // The store is new and empty, so there is nothing to heal.
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

struct BadInputCase {
    std::string name;
    std::int32_t number;
};

void PrintTo(const BadInputCase& c, std::ostream* out) {
    *out << c.name;
}

class BadInputTest : public ConnectorBindingTest, public testing::WithParamInterface<BadInputCase> {
  protected:
    // The case holds just a name, since its parameters are made before any fixture and its world
    // exist. The objects are therefore picked or created here.
    platform::Ref<platform::Object> Input() {
        if (GetParam().name == "Empty") {
            return nullptr;
        }
        if (GetParam().name == "Line") {
            return l1;
        }
        return world.MakePlainObject("X");
    }
};

// The new input is examined after the old connector has been let go, so bad input leaves nothing
// bound and W1 is still recorded once.
TEST_P(BadInputTest, IsReportedAfterTheOldConnectorWasLetGo) {
    BindW1();

    command.InitializeMyConnectorObjects(Input());

    ASSERT_EQ(world.reporter->reports.size(), 1U);
    const fake::Report& report = world.reporter->reports[0];
    EXPECT_EQ(report.procedure, "InitializeMyConnectorObjects");
    EXPECT_EQ(report.number, GetParam().number);
    EXPECT_EQ(report.style, 48);
    ExpectNothingBound();
    EXPECT_THAT(Recorded(), ElementsAre(w1.record));
    // The steps after the failing one do not run.
    const auto reported = world.journal.Find("ErrorReporter.ReportError");
    ASSERT_TRUE(reported);
    // The search starts at the report, because letting go of W1 has already switched the button
    // once before it. ObjectsInBox, counted next, belongs to the scan, which must not start.
    EXPECT_FALSE(world.journal.Find("GapBar.EnableHealButton", *reported));
    EXPECT_EQ(world.journal.CountOf("Sheet.ObjectsInBox"), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputTest,
                         testing::Values(BadInputCase{"PlainObject", 13}, BadInputCase{"Line", 13},
                                         BadInputCase{"Empty", 91}),
                         [](const testing::TestParamInfo<BadInputCase>& info) {
                             return info.param.name;
                         });

TEST_F(ConnectorBindingTest, FailedBindingKeepsWhatItTookUntilLetGo) {
    // The parts are taken in the order connector, graphic, geometry, store, vertices. Failing at
    // the third leaves the first two in the state and the rest empty.
    world.journal.FailOn("DrawingObject.Geometry", 5).Of("W1");

    command.InitializeMyConnectorObjects(w1.connector);

    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("InitializeMyConnectorObjects"));
    EXPECT_TRUE(platform::SameObject(State().m_oConnector, w1.connector));
    EXPECT_TRUE(platform::SameObject(State().m_oGraphic, w1.graphic));
    EXPECT_FALSE(State().m_oGeometry);
    EXPECT_FALSE(State().m_oGaps);
    EXPECT_EQ(world.journal.CountOf("Connector.GetVertices"), 0);

    // A half-bound connector is let go like a complete one, so its record is still updated.
    command.ClearExistingConnectorObjects();

    ExpectNothingBound();
    EXPECT_THAT(Recorded(), ElementsAre(w1.record));
}

// Letting go.

TEST_F(ConnectorBindingTest, LettingGoWithNothingBoundResetsRefreshesAndClears) {
    // Gives each field a value that differs from its reset value, so the checks below can tell
    // what was cleared from what was left.
    GappingState& s = State();
    s.m_aIntersectObjects = {l1};
    s.m_lIntersectCount = 1;
    s.m_dGapX1 = 1;
    s.m_dGapY1 = 2;
    s.m_dManualX = 3;
    s.m_dManualY = 4;
    s.m_dGapX2 = 5;
    s.m_dGapY2 = 6;
    s.m_bManualGapStarted = true;
    s.m_aOrphanGaps = {2};
    s.m_lOrphanCount = 1;
    s.m_lGapIndex = 2;
    s.m_aVertices = {0, 0, 1, 1};
    s.m_lVertexCount = 2;
    world.journal.Clear();

    command.ClearExistingConnectorObjects();

    // The whole journal is compared: four display calls and no database call, as there is no
    // connector to record.
    EXPECT_THAT(world.journal.Texts(),
                ElementsAre("GapBar.EnableHealButton(False)", "DynamicDisplay.Clear()",
                            "EngineApplication.ActiveWindow()", "Window.Repaint()"));
    EXPECT_THAT(s.m_aIntersectObjects, IsEmpty());
    EXPECT_EQ(s.m_lIntersectCount, 0);
    for (double field :
         {s.m_dGapX1, s.m_dGapY1, s.m_dManualX, s.m_dManualY, s.m_dGapX2, s.m_dGapY2}) {
        EXPECT_EQ(field, 0.0);
    }
    EXPECT_FALSE(s.m_bManualGapStarted);
    // Left for the next scan and the next binding.
    EXPECT_EQ(s.m_aOrphanGaps, std::vector<std::int32_t>{2});
    EXPECT_EQ(s.m_lOrphanCount, 1);
    EXPECT_EQ(s.m_lGapIndex, 2);
    EXPECT_EQ(s.m_aVertices, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(s.m_lVertexCount, 2);
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

TEST_F(ConnectorBindingTest, LettingGoEmptiesEveryConnectorFieldAndKeepsTheOrphans) {
    // Lies at 2.5 to 2.6, away from the crossing at 1, so the scan lists it as an orphan under its
    // store index 2.
    w1Gaps->gaps.push_back({2.5, 0, 2.6, 0});
    BindW1();
    ASSERT_EQ(State().m_aOrphanGaps, std::vector<std::int32_t>{2});

    command.ClearExistingConnectorObjects();

    ExpectNothingBound();
    EXPECT_EQ(State().m_aOrphanGaps, std::vector<std::int32_t>{2});
    EXPECT_EQ(State().m_lOrphanCount, 1);
    EXPECT_THAT(Recorded(), ElementsAre(w1.record));
    EXPECT_EQ(world.gapBar->healButtonEnabled, false);
    // The gaps stay with the connector.
    EXPECT_EQ(w1Gaps->gaps.size(), 2U);
}

// Initialize has not been raised on this command. Letting go must cope with that: the display is
// not cleared and no error is reported.
TEST_F(ConnectorBindingTest, LettingGoBeforeActivationReportsNothing) {
    fake::World fresh;
    Gapping idle(fresh.Site());

    idle.ClearExistingConnectorObjects();

    EXPECT_THAT(fresh.reporter->reports, IsEmpty());
    EXPECT_EQ(fresh.display->clears, 0);
}

struct StepFailureCase {
    std::string name;
    std::string member;
    // Procedure expected in the report, or empty when the failure is swallowed without one.
    std::optional<std::string> reportedAs;
};

void PrintTo(const StepFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StepFailureTest : public ConnectorBindingTest,
                        public testing::WithParamInterface<StepFailureCase> {};

// Each step is shielded from the failure of the one before. Otherwise a database error would leave
// the old connector bound or the preview on the screen. The journal counts a failing call too, so
// the counts are 1 even for the step that fails.
TEST_P(StepFailureTest, LettingGoRunsEveryStepWhateverFailsBefore) {
    const StepFailureCase& c = GetParam();
    BindW1();
    State().m_bManualGapStarted = true;
    world.journal.FailOn(c.member, 5);

    command.ClearExistingConnectorObjects();

    ExpectNothingBound();
    EXPECT_FALSE(State().m_bManualGapStarted);
    EXPECT_EQ(world.journal.CountOf("GapBar.EnableHealButton"), 1);
    EXPECT_EQ(world.journal.CountOf("DynamicDisplay.Clear"), 1);
    EXPECT_EQ(world.journal.CountOf("EngineApplication.ActiveWindow"), 1);
    // The window comes from ActiveWindow, so when that call fails there is no window to repaint.
    if (c.member != "EngineApplication.ActiveWindow") {
        EXPECT_EQ(world.journal.CountOf("Window.Repaint"), 1);
    }
    if (c.reportedAs) {
        EXPECT_THAT(world.reporter->Procedures(), ElementsAre(*c.reportedAs));
    } else {
        EXPECT_THAT(world.reporter->reports, IsEmpty());
    }
}

// The four database calls share one procedure, so each of them reports as UpdateObject. The heal
// button reports under its own name, while clearing the preview, fetching the window and
// repainting fail in silence.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepFailureTest,
    testing::Values(StepFailureCase{"DatabaseServer", "HostApplication.DBServer", "UpdateObject"},
                    StepFailureCase{"OpeningCall", "DocumentRecord.BeginUpdate", "UpdateObject"},
                    StepFailureCase{"UpdateCall", "DocumentRecord.Update", "UpdateObject"},
                    StepFailureCase{"ClosingCall", "DocumentRecord.EndUpdate", "UpdateObject"},
                    StepFailureCase{"HealButton", "GapBar.EnableHealButton", "SetHealButtonStatus"},
                    StepFailureCase{"Preview", "DynamicDisplay.Clear", std::nullopt},
                    StepFailureCase{"Window", "EngineApplication.ActiveWindow", std::nullopt},
                    StepFailureCase{"Repaint", "Window.Repaint", std::nullopt}),
    [](const testing::TestParamInfo<StepFailureCase>& info) { return info.param.name; });

// Recording.

TEST_F(ConnectorBindingTest, RecordFailureIsReportedAndLetsTheReferencesGo) {
    BindW1();
    // Use counts taken before the failure and compared after it show whether the failed update
    // still holds the server or a record.
    const long serverUses = world.database.use_count();
    const long documentRecordUses = world.documentRecord.use_count();
    const long connectorRecordUses = w1.record.use_count();
    world.journal.FailOn("DocumentRecord.Update", 3146);

    command.ClearExistingConnectorObjects();

    ASSERT_EQ(world.reporter->reports.size(), 1U);
    const fake::Report& report = world.reporter->reports[0];
    // The description is copied from the report itself, which leaves it out of the comparison
    // while the other fields are checked.
    EXPECT_EQ(report, (fake::Report{fake::kFailureSource, report.description, "", 0, 3146,
                                    "UpdateObject", 48, 0, 0}));
    EXPECT_EQ(world.journal.CountOf("DocumentRecord.EndUpdate"), 0);
    EXPECT_EQ(world.database.use_count(), serverUses);
    EXPECT_EQ(world.documentRecord.use_count(), documentRecordUses);
    EXPECT_EQ(w1.record.use_count(), connectorRecordUses);
    ExpectNothingBound();
}

// Adding and removing gaps changes the store without recording. The first release records W1; the
// second finds nothing bound and adds no entry.
TEST_F(ConnectorBindingTest, RecordsOnlyWhenAConnectorIsLetGo) {
    BindW1();
    parts.edits.AddStandardGap(l1);
    parts.edits.RemoveSingleGap(1);
    EXPECT_THAT(Recorded(), IsEmpty());

    command.ClearExistingConnectorObjects();
    command.ClearExistingConnectorObjects();

    EXPECT_THAT(Recorded(), ElementsAre(w1.record));
}

TEST_F(ConnectorBindingTest, ServerThatIsNoDatabaseServerIsReported) {
    BindW1();
    // An object of the wrong kind in place of the server. The error is caught and reported inside
    // UpdateObject, so the references are still released afterwards.
    world.host->dbServer = world.MakePlainObject("NotAServer");

    command.ClearExistingConnectorObjects();

    ASSERT_EQ(world.reporter->reports.size(), 1U);
    EXPECT_EQ(world.reporter->reports[0].procedure, "UpdateObject");
    EXPECT_EQ(world.reporter->reports[0].number, 13);
    ExpectNothingBound();
}

}  // namespace
}  // namespace morvane
