/*
 * Runs the intersection scan against recording fakes and checks what it leaves in the command's
 * state. Binding a connector queries the sheet around its range, lists the objects that cross it,
 * and then marks as orphans the gaps that hold no crossing point. The tests arrange objects, gaps,
 * pointer position and scripted failures before binding, because the scan runs inside that call.
 * Afterwards they read the lists and counts, the error reports and the journal of calls. The
 * failure tests separate errors that cost one object from errors that end the scan.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AnalysisTesting.h"
#include "command/Gapping.h"
#include "command/GappingParts.h"
#include "resources/Pictures.h"
#include "resources/StringTable.h"
#include "support/World.h"

namespace morvane::test {
namespace {

using platform::ErrorNumber;
using platform::Ref;

// The scan on the recording fake, run by binding a connector on an activated
// command. W1 runs along the x axis from 0 to 4; the area query finds every object
// made, in the order made, W1 itself first.
class Scan : public ::testing::Test {
  protected:
    // The members below are built before this body runs, so parts exists when the command is
    // initialised. Clearing the journal keeps the set-up calls out of the counts the tests make.
    Scan() {
        world.commandControl->RaiseInitialize();
        world.journal.Clear();
    }

    void Bind(const fake::ConnectorParts& bound) {
        command.InitializeMyConnectorObjects(bound.connector);
    }

    // Returns a copy, so a list kept by a test is not changed by a later scan.
    std::vector<Ref<platform::Object>> Crossing() const {
        return command.State().m_aIntersectObjects;
    }
    std::vector<std::int32_t> Orphans() const { return command.State().m_aOrphanGaps; }

    // Calls starting with `prefix` from the area query on; binding itself reads the store.
    std::int32_t FromTheQueryOn(std::string_view prefix) const {
        const auto& entries = world.journal.Entries();
        std::int32_t count = 0;
        // When no query was journalled, the start falls back to the end of the entries and the
        // count is 0. After several scans, counting starts at the first query still in the
        // journal.
        for (auto i = world.journal.Find("Sheet.ObjectsInBox").value_or(entries.size());
             i < entries.size(); ++i) {
            count += entries[i].Text().starts_with(prefix) ? 1 : 0;
        }
        return count;
    }

    // Order matters here: command takes its site from world, parts refers to the state of command,
    // and wire is the first object made, which puts it first in the query result.
    fake::World world;
    Gapping command{world.Site()};
    GappingParts parts{command.State(), world.Site(), EnabledButtons(), command};
    fake::ConnectorParts wire = world.MakeConnector("W1", {0, 0, 4, 0});
};

struct BoxCase {
    std::string name;
    fake::Range range;
    fake::Range queried;
};

class QueryBox : public Scan, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(QueryBox, IsTheRangeWidenedOnItsHighSideOnly) {
    const BoxCase& c = GetParam();
    // Replaces the range the connector reports, so the queried box depends on the row and not on
    // the vertices of W1. It has to be set before binding, which triggers the query.
    wire.graphic->range = c.range;
    Bind(wire);

    ASSERT_EQ(world.sheet->queries.size(), 1u);
    const fake::Sheet::Query& query = world.sheet->queries[0];
    EXPECT_EQ(query.xlo, c.queried.xlo);
    EXPECT_EQ(query.ylo, c.queried.ylo);
    EXPECT_EQ(query.xhi, c.queried.xhi);
    EXPECT_EQ(query.yhi, c.queried.yhi);
    // The query passes no filter, so sorting out unsuitable objects is left to the scan.
    EXPECT_FALSE(query.flag);
    EXPECT_EQ(query.filter, nullptr);
}

// The low sides are passed on unchanged. For the horizontal row the height is 0, so the top goes
// from 2 to 2.001, which gives the area query a box with some height.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryBox,
    ::testing::Values(
        BoxCase{"Horizontal", {1, 2, 5, 2}, {1, 2, 5, 2 + 0.001}},
        BoxCase{"Vertical", {3, 0, 3, 4}, {3, 0, 3 + 0.001, 4}},
        BoxCase{"ExactlyTheMinimumExtentStays", {0, 0, 4, 0.0001}, {0, 0, 4, 0.0001}},
        BoxCase{"JustBelowTheMinimumExtentWidens", {0, 0, 4, 0.00009}, {0, 0, 4, 0.00009 + 0.001}},
        BoxCase{"Diagonal", {-1, -2, 3, 4}, {-1, -2, 3, 4}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Scan, ListsCrossingObjectsInQueryOrderButNotItsOwnObject) {
    const auto w2 = world.MakeConnector("W2", {1, -1, 1, 1});
    const auto l1 = world.MakeLineCrossing("L1", 2, -1, 2, 1);
    // An empty entry in the result must be skipped without a report, and must not stop the objects
    // after it from being listed.
    world.sheet->queryResult->objects.push_back(nullptr);
    // The same shape as W1 but another object: it overlaps W1, so it crosses.
    const auto twin = world.MakeConnector("W1twin", {0, 0, 4, 0});
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{w2.graphic, l1, twin.graphic}));
    EXPECT_EQ(command.State().m_lIntersectCount, 3);
    // The connector is recognised as the same object before anything is measured. Since the twin
    // has identical coordinates and is still listed, the comparison must be by identity and not by
    // shape.
    EXPECT_EQ(world.journal.CountOf("ConnectorGeometry.DistanceTo(W1)"), 0);
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(Scan, ObjectOfAnotherTypeIsNeitherMeasuredNorListed) {
    const auto other = world.MakeLineCrossing("S1", 2, -1, 2, 1, 12345);
    Bind(wire);

    EXPECT_TRUE(Crossing().empty());
    // The type is read first and rules the object out, so its geometry is not even fetched. By
    // position alone it would cross W1 at (2, 0).
    EXPECT_EQ(world.journal.CallsOn("S1"), (std::vector<std::string>{"DrawingObject.Type()"}));
    EXPECT_EQ(world.journal.CountOf("ConnectorGeometry.DistanceTo"), 0);
}

TEST_F(Scan, OnlyADistanceOfExactlyZeroCrosses) {
    const auto touching = world.MakeLineCrossing("Touching", 1, 0, 1, 1);
    const auto near = world.MakeLineCrossing("Near", 2, 1e-12, 2, 1);
    const auto scriptedZero = world.MakeLineCrossing("ScriptedZero", 9, 9, 9, 10);
    // This line lies far from W1, at x = 9. The scripted zero shows that the scan goes by the
    // distance the geometry returns and does not check positions itself. The point (3, 0) is
    // supplied because a crossing object is then asked for one.
    wire.geometry->AnswerDistance(scriptedZero->geometry, 0.0);
    wire.geometry->AnswerIntersections(scriptedZero->geometry, {3, 0});
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{touching, scriptedZero}));
    // One intersection point per crossing object and none for the rest.
    EXPECT_EQ(world.journal.Matching("ConnectorGeometry.Intersections"),
              (std::vector<std::string>{"ConnectorGeometry.Intersections(Touching)",
                                        "ConnectorGeometry.Intersections(ScriptedZero)"}));
}

TEST_F(Scan, ListsTheCrossingObjectAndTakesTheGapOnItsPointForNoOrphan) {
    const auto l1 = world.MakeLineCrossing("L1", 2, -1, 2, 1);
    // L1 crosses at (2, 0), which lies between 1.997 and 2.003, so this gap belongs to a crossing.
    world.GiveGaps(wire, {{1.997, 0, 2.003, 0}});
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{l1}));
    EXPECT_EQ(command.State().m_lIntersectCount, 1);
    EXPECT_TRUE(Orphans().empty());
    // The number of gaps is read once for the orphan pass, not again on every turn of the loop.
    EXPECT_EQ(FromTheQueryOn("GapStore.Count"), 1);
    EXPECT_TRUE(world.reporter->reports.empty());
}

// W1 bent into a U: the line x = 1 crosses it at (1, 0) and at (1, 2). Only the
// crossing nearest the pointer counts; a gap on the other one is an orphan.
TEST_F(Scan, ObjectCrossingTwiceContributesOnlyThePointNearestThePointer) {
    const auto u = world.MakeConnector("U", {0, 0, 4, 0, 4, 2, 0, 2});
    world.MakeLineCrossing("L1", 1, -1, 1, 3);
    world.GiveGaps(u, {{0.997, 0, 1.003, 0}, {0.997, 2, 1.003, 2}});

    // The pointer must be placed before binding, since the scan picks the crossing point by it.
    // From (1, 1.9) the point (1, 2) is 0.1 away and (1, 0) is 1.9 away, so gap 2 is matched and
    // gap 1 becomes the orphan. Moving the pointer to y = 0.1 reverses this.
    world.mouseControl->pointerX = 1;
    world.mouseControl->pointerY = 1.9;
    Bind(u);
    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{1}));

    world.mouseControl->pointerY = 0.1;
    Bind(u);
    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(Scan, GapBoxIsInclusiveAndTakesEitherEndFirst) {
    world.MakeLineCrossing("L1", 1, -1, 1, 1);
    world.GiveGaps(wire, {
                             {1.003, 0, 0.997, 0},         // ends reversed
                             {1, 0, 1.006, 0},             // the point on its low edge
                             {0.994, 0, 1, 0},             // on its high edge
                             {1.0000000001, 0, 1.006, 0},  // just beside it
                             {0.997, 1e-9, 1.003, 1e-9},   // just above it
                             {1, 0.5, 1, -0.5},            // across, ends reversed
                         });
    Bind(wire);
    // The crossing point is (1, 0). Gaps 1, 2, 3 and 6 hold it inside or on an edge. Gap 4 starts
    // 1e-10 too far along x and gap 5 lies 1e-9 too high, and there is no tolerance to absorb
    // either.
    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(command.State().m_lOrphanCount, 2);
}

TEST_F(Scan, WithoutCrossingsEveryGapIsAnOrphan) {
    world.GiveGaps(wire, {{0.997, 0, 1.003, 0}, {1.997, 0, 2.003, 0}, {2.997, 0, 3.003, 0}});
    Bind(wire);
    // Orphans are recorded by their position in the store, counted from 1.
    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(command.State().m_lOrphanCount, 3);

    // A result holding no objects at all is no failure either.
    world.FindInBox({});
    Bind(wire);
    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(world.messageBox->shown.empty());
    EXPECT_FALSE(world.commandControl->done.has_value());
}

TEST_F(Scan, NoQueryResultWarnsOnceAndEndsTheCommand) {
    world.MakeLineCrossing("L1", 1, -1, 1, 1);
    world.GiveGaps(wire, {{0.997, 0, 1.003, 0}});
    // Makes the query give no result object at all, which is a different case from a result that
    // holds no objects: this one ends the command, the empty one does not.
    world.FindNothingInBox();
    Bind(wire);

    EXPECT_EQ(
        world.messageBox->shown,
        (std::vector<fake::MessageBox::Shown>{
            {"Error! No intersecting objects found, command terminating!", 48, "Break\\Gapping"}}));
    EXPECT_EQ(world.commandControl->done, true);
    // The user has to see the message before the command is marked done.
    EXPECT_TRUE(world.journal.InOrder({"MessageBox.Show", "CommandControl.SetDone(True)"}));
    EXPECT_EQ(command.State().m_oGraphic, nullptr) << "the command did not end";
    EXPECT_EQ(world.documentRecord->updated.size(), 1u) << "the connector was not recorded";
    EXPECT_EQ(command.State().m_lIntersectCount, 0);
    EXPECT_EQ(command.State().m_lOrphanCount, 0);
    EXPECT_TRUE(Crossing().empty());
    EXPECT_TRUE(Orphans().empty());
    // The scan stops before the orphan pass, so although the store holds a gap, none is fetched
    // and the lists stay empty.
    EXPECT_EQ(world.journal.CountOf("GapStore.GetGap"), 0);
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(Scan, RescanStartsFromEmptyLists) {
    world.MakeLineCrossing("L1", 1, -1, 1, 1);
    world.GiveGaps(wire, {{2.997, 0, 3.003, 0}});
    Bind(wire);
    ASSERT_EQ(command.State().m_lIntersectCount, 1);
    ASSERT_EQ(command.State().m_lOrphanCount, 1);

    // Lies well away from L1 and W1, so anything still listed after binding it would be left over
    // from the first scan.
    const auto far = world.MakeConnector("W2", {10, 10, 14, 10});
    Bind(far);
    EXPECT_TRUE(Crossing().empty());
    EXPECT_TRUE(Orphans().empty());
    EXPECT_EQ(command.State().m_lIntersectCount, 0);
    EXPECT_EQ(command.State().m_lOrphanCount, 0);

    // Even with nothing bound, a scan empties what a previous one left.
    command.State().m_aOrphanGaps = {4};
    command.State().m_lOrphanCount = 1;
    // Takes away the bound connector so that the direct call below has nothing to scan.
    command.State().m_oGraphic.reset();
    world.journal.Clear();
    // The lists must be emptied before the check for a bound connector. If that check came first,
    // the 4 set above would survive.
    parts.scan.CheckForIntersections();
    EXPECT_TRUE(Orphans().empty());
    EXPECT_EQ(command.State().m_lOrphanCount, 0);
    // Without a connector there is no range to ask about, so the sheet is left alone.
    EXPECT_EQ(world.journal.CountOf("Sheet."), 0);
}

// A loop counter held in 16 bits used to overflow past 32767 gaps.
TEST_F(Scan, ClassifiesMoreThan32767Gaps) {
    world.MakeLineCrossing("L1", 2, -1, 2, 1);
    std::vector<fake::Gap> gaps(40000, fake::Gap{0.997, 0, 1.003, 0});
    // L1 crosses at (2, 0). The first 39999 gaps surround x = 1 and miss it; the last one holds
    // it. So the orphans run from 1 to 39999, and a counter that stopped early or wrapped would
    // give another count or last number.
    gaps.back() = {1.997, 0, 2.003, 0};
    world.GiveGaps(wire, gaps);
    Bind(wire);

    EXPECT_EQ(command.State().m_lOrphanCount, 39999);
    ASSERT_EQ(Orphans().size(), 39999u);
    EXPECT_EQ(Orphans().back(), 39999);
    EXPECT_TRUE(world.reporter->reports.empty());
}

// ---- Failures ----

TEST_F(Scan, ObjectWithoutGeometryIsPassedOverSilently) {
    const auto l1 = world.MakeLineCrossing("L1", 1, -1, 1, 1);
    const auto l2 = world.MakeLineCrossing("L2", 2, -1, 2, 1);
    // Limited to L1, so L2 shows that the scan carries on. This error number means the object has
    // no such member, which the crossing test treats as "does not cross" and not as a fault.
    world.journal.FailOn("DrawingObject.GetGeometry", Number(ErrorNumber::MemberNotSupported))
        .Of("L1");
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{l2}));
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(Scan, OtherFailureOfTheCrossingTestIsReportedAndTheScanGoesOn) {
    world.MakeLineCrossing("L1", 1, -1, 1, 1);
    const auto l2 = world.MakeLineCrossing("L2", 2, -1, 2, 1);
    world.GiveGaps(wire, {{1.997, 0, 2.003, 0}, {2.997, 0, 3.003, 0}});
    // W1 is skipped before measuring, so the first distance asked for is the one to L1. L1 is then
    // left out of the list while L2 is measured normally.
    world.journal.FailOn("ConnectorGeometry.DistanceTo", Number(ErrorNumber::InvalidCall))
        .OnCall(1);
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{l2}));
    // L2 crosses at (2, 0) and claims gap 1. Gap 2, around x = 3, is an orphan, which shows that
    // the orphan pass still ran after the reported failure.
    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "ObjectIntersects")}));
}

// A drawing object whose geometry cannot be had for a reason the platform does not name.
class UnnamedFailure final : public platform::HasType, public platform::HasGetGeometry {
  public:
    std::int32_t Type() override { return platform::kLineType; }
    // Throws a plain int, which a handler for std::exception would not catch. The crossing test
    // needs a handler for everything to keep this from ending the scan.
    Ref<platform::Object> GetGeometry() override { throw 42; }
};

TEST_F(Scan, FailureOfAnyKindInTheCrossingTestIsReportedThere) {
    const auto l1 = world.MakeLineCrossing("L1", 1, -1, 1, 1);
    // Sets the query result directly, with the failing object between W1 and L1, so that L1 is
    // listed only if the scan gets past the failure.
    world.FindInBox({wire.graphic, std::make_shared<UnnamedFailure>(), l1});
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{l1}));
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{Raised(ErrorNumber::AutomationFailure, "ObjectIntersects")}));
}

TEST_F(Scan, CrossingTestWithoutAConnectorGeometryIsReported) {
    const auto l1 = world.MakeLineCrossing("L1", 1, -1, 1, 1);
    // Called directly with no connector bound, so there is no geometry to measure from. The answer
    // must be false, together with a report, and not an exception.
    EXPECT_FALSE(parts.scan.ObjectIntersects(l1));
    EXPECT_EQ(world.reporter->reports,
              (std::vector<fake::Report>{Raised(ErrorNumber::ObjectNotSet, "ObjectIntersects")}));
}

TEST_F(Scan, ObjectWithoutTypeEndsTheScanWithWhatWasListed) {
    const auto l1 = world.MakeLineCrossing("L1", 1, -1, 1, 1);
    // X1 stands between two crossing lines. L1 is listed before the failure and stays, while L2
    // comes after it and is not reached.
    world.FindInBox(
        {wire.graphic, l1, world.MakePlainObject("X1"), world.MakeLineCrossing("L2", 2, -1, 2, 1)});
    world.GiveGaps(wire, {{2.997, 0, 3.003, 0}});
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{l1}));
    EXPECT_EQ(command.State().m_lIntersectCount, 1);
    // The gap around x = 3 holds no crossing point and would be listed if the orphan pass ran, so
    // an empty list shows that the pass was skipped.
    EXPECT_TRUE(Orphans().empty()) << "the orphan pass ran";
    EXPECT_EQ(FromTheQueryOn("GapStore."), 0);
    // Reading the type happens outside the crossing test, so the error is reported under the scan
    // itself and ends it, unlike a failure inside ObjectIntersects.
    EXPECT_EQ(world.reporter->reports,
              (std::vector<fake::Report>{
                  Raised(ErrorNumber::MemberNotSupported, "CheckForIntersections")}));
}

TEST_F(Scan, FailingGapStoreStopsTheOrphanPassPartWay) {
    world.GiveGaps(wire, {{0.997, 0, 1.003, 0}, {1.997, 0, 2.003, 0}, {2.997, 0, 3.003, 0}});
    // Nothing crosses W1, so all three gaps would become orphans. The failure on the second fetch
    // keeps gap 1, which is already recorded, and gap 3 is not tried.
    world.journal.FailOn("GapStore.GetGap", Number(ErrorNumber::SubscriptOutOfRange)).OnCall(2);
    Bind(wire);

    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{1}));
    // The count has to match the list even when the pass breaks off.
    EXPECT_EQ(command.State().m_lOrphanCount, 1);
    EXPECT_EQ(world.reporter->reports,
              (std::vector<fake::Report>{
                  FakeFailure(ErrorNumber::SubscriptOutOfRange, "CheckForIntersections")}));
}

// A point that could not be computed used to take part as (0, 0), so the gap at the
// origin was taken for one on a crossing.
TEST_F(Scan, CrossingWithoutAPointStaysListedAndHoldsNoGap) {
    const auto l1 = world.MakeLineCrossing("L1", 1, -1, 1, 1);
    // The first gap surrounds the origin and the second surrounds the real crossing at (1, 0).
    // With no point available neither may be matched, so both become orphans.
    world.GiveGaps(wire, {{-0.003, 0, 0.003, 0}, {0.997, 0, 1.003, 0}});
    world.journal.FailOn("ConnectorGeometry.Intersections", Number(ErrorNumber::InvalidCall));
    Bind(wire);

    EXPECT_EQ(Crossing(), (std::vector<Ref<platform::Object>>{l1}));
    // Listing depends on the distance alone, so a failure to find the point does not take the
    // object off the list again.
    EXPECT_EQ(command.State().m_lIntersectCount, 1);
    EXPECT_EQ(Orphans(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(
        world.reporter->reports,
        (std::vector<fake::Report>{FakeFailure(ErrorNumber::InvalidCall, "GetIntersectionPoint")}));
}

}  // namespace
}  // namespace morvane::test
