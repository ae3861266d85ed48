/*
 * Runs the connector scan, the choice of a crossing, the aiming at objects and gaps, and the gap
 * angle against computed geometry instead of prepared answers. Each test draws objects into an
 * EngineStack and, in most cases, binds a connector, which fills the state with the objects that
 * meet it and the numbers of its orphan gaps. The helpers reached through Parts() then work from
 * that state. Gaps must therefore be in place before Bind, and so must the pointer where the scan
 * itself depends on it. Gap numbers count from 1, and a gap index of 0 means that an object was
 * hit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AnalysisTesting.h"
#include "EngineStack.h"
#include "analysis/GapMath.h"

namespace morvane::test {
namespace {

using engine::ObjectKind;
using engine::Point;
using platform::Ref;
using std::numbers::pi;

// Converts the references to the base type held in the state, so that whole lists can be compared
// by order and by object identity.
std::vector<Ref<platform::Object>> Objects(std::vector<Ref<engine::DrawingObject>> objects) {
    return {objects.begin(), objects.end()};
}

// ---- The scan on real geometry ----

// Run once as drawn and once mirrored in the diagonal, so that a vertical
// connector meets the same cases as a horizontal one.
class ScanOnTheEngine : public ::testing::TestWithParam<bool> {
  protected:
    // Swapping the two coordinates mirrors a point in the diagonal. Tests that place everything
    // through At and GapAlong thus state their expectations once for both directions.
    Point At(double along, double across) const {
        return GetParam() ? Point{across, along} : Point{along, across};
    }
    // A gap on the connector from `from` to `to` along it.
    fake::Gap GapAlong(double from, double to) const {
        return {At(from, 0).x, At(from, 0).y, At(to, 0).x, At(to, 0).y};
    }

    EngineStack stack;
};

TEST_P(ScanOnTheEngine, ListsWhatMeetsTheConnectorExactly) {
    // Meeting is exact: a line starting 1e-12 away is left out, while touching with an end, even
    // at the connector's own end, counts. The symbol crosses at 3.5 but is of a kind that is not
    // listed. W2 crosses first along the connector, at 0.5, yet comes last, because the list
    // follows the order of drawing.
    const auto wire = stack.AddConnector("W1", {At(0, 0), At(4, 0)});
    const auto across = stack.AddLine("Across", At(1, -1), At(1, 1));
    const auto touching = stack.AddLine("Touching", At(2, 0), At(2, 1));
    stack.AddLine("Near", At(3, 1e-12), At(3, 1));
    stack.Add(ObjectKind::Other, "Symbol", {At(3.5, -1), At(3.5, 1)});
    const auto atItsEnd = stack.AddLine("AtItsEnd", At(4, 0), At(5, 1));
    const auto otherWire = stack.AddConnector("W2", {At(0.5, -1), At(0.5, 1)});
    stack.AddLine("Parallel", At(0, 0.0005), At(4, 0.0005));
    stack.Bind(wire);

    EXPECT_EQ(stack.State().m_aIntersectObjects, Objects({across, touching, atItsEnd, otherWire}));
    EXPECT_EQ(stack.State().m_lIntersectCount, 4);
    EXPECT_TRUE(stack.reporter->reports.empty()) << stack.reporter->reports.front();
}

TEST_P(ScanOnTheEngine, GapsAwayFromEveryCrossingAreOrphans) {
    // The first gap is stored backwards around the crossing at 1, and the second merely starts on
    // the crossing at 2; both count as held. Nothing crosses at 3, so only the third gap is an
    // orphan.
    const auto wire =
        stack.AddConnector("W1", {At(0, 0), At(4, 0)},
                           {GapAlong(1.003, 0.997), GapAlong(2, 2.006), GapAlong(2.997, 3.003)});
    stack.AddLine("L1", At(1, -1), At(1, 1));
    stack.AddLine("L2", At(2, -1), At(2, 1));
    stack.Bind(wire);
    EXPECT_EQ(stack.State().m_aOrphanGaps, (std::vector<std::int32_t>{3}));
}

INSTANTIATE_TEST_SUITE_P(Drawn, ScanOnTheEngine, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Vertical" : "Horizontal"; });

TEST(ScanOnTheEngineOnce, OnlyTheCrossingNearestThePointerHoldsAGap) {
    EngineStack stack;
    // L1 crosses this U twice, at (1, 0) and (1, 2), and there is a gap at each. The object counts
    // with one crossing only, so the other gap becomes an orphan.
    const auto u = stack.AddConnector("U", {{0, 0}, {4, 0}, {4, 2}, {0, 2}},
                                      {{0.997, 0, 1.003, 0}, {0.997, 2, 1.003, 2}});
    stack.AddLine("L1", {1, -1}, {1, 3});

    stack.PointerAt(1, 1.9);
    stack.Bind(u);
    EXPECT_EQ(stack.State().m_aOrphanGaps, (std::vector<std::int32_t>{1}));

    // The pointer is moved before binding again because the scan picks the crossing while it
    // binds. From (1, 0.1) the lower crossing is nearer, so the orphan changes from gap 1 to gap
    // 2.
    stack.PointerAt(1, 0.1);
    stack.Bind(u);
    EXPECT_EQ(stack.State().m_aOrphanGaps, (std::vector<std::int32_t>{2}));
}

TEST(ScanOnTheEngineOnce, StandardGapAtACrossingIsNoOrphanOnTheNextBinding) {
    EngineStack stack;
    // Slanted segments give crossings that are not round numbers, so the gaps added below must
    // still contain their crossing when it is computed anew by the next scan.
    const auto wire = stack.AddConnector("W1", {{0, 0}, {3, 1.7}, {5, -2.3}});
    const auto line = stack.AddLine("L1", {1.1, -1}, {0.9, 3});
    const auto other = stack.AddLine("L2", {4.1, 2}, {3.7, -3});
    stack.Bind(wire);
    ASSERT_EQ(stack.State().m_lIntersectCount, 2);
    stack.Parts().edits.AddStandardGap(line);
    stack.Parts().edits.AddStandardGap(other);
    auto store = std::dynamic_pointer_cast<fake::GapStore>(wire->Gaps());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->gaps.size(), 2u);
    // Written straight into the store, away from both crossings, as a control: the scan must still
    // find this third gap to be an orphan.
    store->gaps.push_back({0.5, 0.2, 0.6, 0.3});

    stack.Bind(wire);
    EXPECT_EQ(stack.State().m_aOrphanGaps, (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(stack.reporter->reports.empty()) << stack.reporter->reports.front();
}

TEST(ScanOnTheEngineOnce, ConnectorOffTheSheetEndsTheCommand) {
    EngineStack stack;
    stack.AddLine("Elsewhere", {10, 10}, {11, 11});
    const std::vector<Point> vertices{{0, 0}, {4, 0}};
    // Made without being added to the sheet. It does have a gap, so an orphan count of 0 shows
    // that the gap was not examined as an orphan.
    const auto loose = engine::MakeDrawingObject(ObjectKind::Connector, "Loose", vertices);
    stack.GiveGaps(loose, {{0.997, 0, 1.003, 0}});
    stack.Bind(loose);

    EXPECT_EQ(stack.messageBox->shown.size(), 1u);
    EXPECT_TRUE(stack.commandControl->Done());
    EXPECT_EQ(stack.State().m_lIntersectCount, 0);
    EXPECT_EQ(stack.State().m_lOrphanCount, 0);
    EXPECT_TRUE(stack.reporter->reports.empty()) << stack.reporter->reports.front();
}

// Counters held in 16 bits used to overflow past 32767 crossings.
TEST(ScanOnTheEngineOnce, ListsAndAimsAmongMoreThan32767Crossings) {
    EngineStack stack;
    constexpr int kCrossings = 40000;
    const auto wire = stack.AddConnector("W1", {{0, 0}, {kCrossings, 0}});
    for (int i = 0; i < kCrossings; ++i) {
        stack.AddLine("L" + std::to_string(i), {i + 0.5, -1}, {i + 0.5, 1});
    }
    stack.Bind(wire);
    ASSERT_EQ(stack.State().m_lIntersectCount, kCrossings);

    std::int32_t gapIndex = -1;
    // The last line stands at 39999.5, only 0.1 from the pointer's x of 39999.6, and its neighbour
    // is 1.1 away. A search that stopped early would return another object. The index starts at -1
    // so that the 0 expected below must have been written by the call.
    const Ref<platform::Object> nearest =
        stack.Parts().proximity.FindClosestObject(kCrossings - 0.4, 0.2, gapIndex);
    EXPECT_TRUE(platform::SameObject(nearest, stack.sheet->AllObjects().back()));
    EXPECT_EQ(gapIndex, 0);
    EXPECT_TRUE(stack.reporter->reports.empty()) << stack.reporter->reports.front();
}

// ---- One intersection point from the engine's list ----

struct PointCase {
    std::string name;
    std::vector<Point> connector;
    Point from, to;
    Point pointer;
    Point expected;
};

class IntersectionOnTheEngine : public ::testing::TestWithParam<PointCase> {};

TEST_P(IntersectionOnTheEngine, IsTheOneNearestThePointer) {
    const PointCase& c = GetParam();
    EngineStack stack;
    const auto wire = stack.AddConnector("W1", c.connector);
    const auto other = stack.AddLine("L1", c.from, c.to);
    stack.Bind(wire);
    // The pointer may be set after binding here, since GetIntersectionPoint reads it when called.
    stack.PointerAt(c.pointer.x, c.pointer.y);

    const std::optional<platform::Point> crossing =
        stack.Parts().geometry.GetIntersectionPoint(other->Geometry());
    ASSERT_TRUE(crossing);
    EXPECT_DOUBLE_EQ(crossing->x, c.expected.x);
    EXPECT_DOUBLE_EQ(crossing->y, c.expected.y);
    EXPECT_TRUE(stack.reporter->reports.empty()) << stack.reporter->reports.front();
}

// Crosses the x axis three times, at x = 1, 3 and 5.
const std::vector<Point> kZigzag{{0, 1}, {2, -1}, {4, 1}, {6, -1}};

// In the tie the pointer (2, 5) is equally far from x = 1 and x = 3, and the earlier one along the
// connector wins. An overlap is represented by its ends, so (2.9, 0.1) picks (3, 0). Without a
// crossing the other line's first end (10, 20) is used and the pointer is not: its second end
// would have given (11, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectionOnTheEngine,
    ::testing::Values(
        PointCase{"Crossing", {{0, 0}, {4, 0}}, {1, -1}, {1, 1}, {3, 3}, {1, 0}},
        PointCase{"TJunction", {{0, 0}, {4, 0}}, {2, 0}, {2, 1}, {0, 0}, {2, 0}},
        PointCase{"ThroughAVertex", {{0, 0}, {2, 0}, {2, 2}}, {1, -1}, {3, 1}, {0, 2}, {2, 0}},
        PointCase{"NearestOfThreeIsTheMiddle", kZigzag, {-10, 0}, {10, 0}, {3, 4}, {3, 0}},
        PointCase{
            "EquallyNearTheFirstAlongTheConnector", kZigzag, {-10, 0}, {10, 0}, {2, 5}, {1, 0}},
        PointCase{"NearestOfThreeIsTheLast", kZigzag, {10, 0}, {-10, 0}, {6, 0.5}, {5, 0}},
        PointCase{"OverlapsNearerEnd", {{0, 0}, {4, 0}}, {1, 0}, {3, 0}, {2.9, 0.1}, {3, 0}},
        PointCase{"NoneGivesTheClosestPointToTheOthersFirstEnd",
                  {{0, 0}, {40, 0}},
                  {10, 20},
                  {11, 30},
                  {0, 0},
                  {10, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(IntersectionOnTheEngineOnce, PointGeometryWithoutIntersectionGivesTheClosestPoint) {
    EngineStack stack;
    // A bare point has no extent to cross the connector with, so its position is used. It is 20
    // from the horizontal leg and 30 from the vertical one, which gives (10, 0).
    const auto wire = stack.AddConnector("W1", {{0, 0}, {40, 0}, {40, 40}});
    stack.Bind(wire);
    const Ref<platform::IPoint> point = stack.application->GeometryFactory()->CreatePoint();
    point->Set(10, 20);

    EXPECT_EQ(stack.Parts().geometry.GetIntersectionPoint(point), (platform::Point{10, 0}));
}

// ---- What the pointer aims at, and whether a crossing is gapped ----

class HitTestsOnTheEngine : public ::testing::Test {
  protected:
    HitTestsOnTheEngine() { wire = stack.AddConnector("W1", {{-10, 0}, {10, 0}}, {}); }

    EngineStack stack;
    Ref<engine::DrawingObject> wire;
};

TEST_F(HitTestsOnTheEngine, DistanceIsToTheObjectsGeometryAndTiesGoToTheFirst) {
    const auto far = stack.AddLine("Far", {3, -1}, {3, 1});
    const auto left = stack.AddLine("Left", {-2, -1}, {-2, 5});
    stack.AddLine("Right", {2, -1}, {2, 1});
    stack.Bind(wire);
    ASSERT_EQ(stack.State().m_lIntersectCount, 3);

    std::int32_t gapIndex = -1;
    // Both Left and Right cross the connector 2 away from x = 0, so their crossings could not
    // decide this. Measured to the lines themselves, Left is 2 away because it reaches up to y =
    // 5, and Right, ending at y = 1, is about 3.6 away.
    EXPECT_TRUE(
        platform::SameObject(stack.Parts().proximity.FindClosestObject(0, 4, gapIndex), left));
    EXPECT_TRUE(
        platform::SameObject(stack.Parts().proximity.FindClosestObject(0, 0, gapIndex), left))
        << "Left and Right are both 2 away; Left comes first";
    // Far is 0.4 away and Right 0.6.
    EXPECT_TRUE(
        platform::SameObject(stack.Parts().proximity.FindClosestObject(2.6, 0, gapIndex), far));
    EXPECT_EQ(gapIndex, 0);
}

TEST_F(HitTestsOnTheEngine, OrphanGapCompetesByItsMidpoint) {
    const auto line = stack.AddLine("L1", {2, -1}, {2, 1});
    // The midpoint is -5. The gap has to be given before binding, since that is when orphans are
    // listed.
    stack.GiveGaps(wire, {{-6, 0, -4, 0}});
    stack.Bind(wire);
    ASSERT_EQ(stack.State().m_aOrphanGaps, (std::vector<std::int32_t>{1}));

    std::int32_t gapIndex = -1;
    EXPECT_EQ(stack.Parts().proximity.FindClosestObject(-4, 0, gapIndex), nullptr);
    EXPECT_EQ(gapIndex, 1);
    // The gap's near end is only 2.5 away, but its midpoint is 3.5, the same as the line. A tie
    // goes to the object.
    EXPECT_TRUE(
        platform::SameObject(stack.Parts().proximity.FindClosestObject(-1.5, 0, gapIndex), line));
    EXPECT_EQ(gapIndex, 0) << "the object at 3.5 against the orphan at 3.5";
}

TEST_F(HitTestsOnTheEngine, CrossingOnAGapsEdgeIsGapped) {
    // L1 crosses at x = 4, where the second and third gaps both end. The lower number is returned,
    // with the gap's ends in their stored, backward order.
    const auto connector = stack.AddConnector("W5", {{0, 5}, {20, 5}},
                                              {{12, 5, 13, 5}, {10, 5, 4, 5}, {4, 5, 3.997, 5}});
    const auto line = stack.AddLine("L1", {4, 4}, {4, 6});
    const auto clear = stack.AddLine("L2", {4.5, 4}, {5, 6});
    const auto beside = stack.AddLine("L3", {3.99, 4}, {3.99, 6});
    stack.Bind(connector);

    Proximity& proximity = stack.Parts().proximity;
    const std::optional<platform::StoredGap> held = proximity.IsGapped(line->Geometry());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->index, 2);
    EXPECT_EQ(held->gap, (fake::Gap{10, 5, 4, 5}));
    // L2 slants and meets the connector at x = 4.75, inside the second gap. L3 crosses at 3.99,
    // just 0.007 past the third gap's end, and already counts as not gapped.
    const std::optional<platform::StoredGap> clearHeld = proximity.IsGapped(clear->Geometry());
    ASSERT_TRUE(clearHeld);
    EXPECT_EQ(clearHeld->index, 2);
    EXPECT_EQ(proximity.IsGapped(beside->Geometry()), std::nullopt);
}

// ---- The angle across a gap ----

struct AngleCase {
    std::string name;
    fake::Gap gap;
    double angle;
};

class AngleOnTheEngine : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleOnTheEngine, IsTheGapsDirectionTurnedByTheQuarterCircle) {
    const AngleCase& c = GetParam();
    EngineStack stack;
    EXPECT_DOUBLE_EQ(stack.Parts().geometry.PerpendicularAngle(c.gap), c.angle);
    EXPECT_TRUE(stack.reporter->reports.empty());
}

// Positive directions are turned back and the others forward, so every result stays between about
// -pi / 2 and pi / 2. The diagonal, for example, goes from pi / 4 to about -pi / 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, AngleOnTheEngine,
    ::testing::Values(AngleCase{"AlongX", {0.997, 2, 1.003, 2}, kQuarterCircle},
                      AngleCase{"BackAlongX", {1.003, 2, 0.997, 2}, pi - kQuarterCircle},
                      AngleCase{"Up", {1, 1, 1, 2}, pi / 2 - kQuarterCircle},
                      AngleCase{"Down", {1, 2, 1, 1}, -pi / 2 + kQuarterCircle},
                      AngleCase{"Diagonal", {0, 0, 1, 1}, pi / 4 - kQuarterCircle}),
    [](const auto& info) { return info.param.name; });

// Ends that meet (a manual preview at its start point) point along 0: the angle
// across is the quarter circle, and nothing is reported.
TEST(AngleOnTheEngineOnce, GapWithoutLengthIsCrossedAtTheQuarterCircle) {
    EngineStack stack;
    EXPECT_EQ(stack.Parts().geometry.PerpendicularAngle({1, 0, 1, 0}), kQuarterCircle);
    EXPECT_TRUE(stack.reporter->reports.empty());
}

}  // namespace
}  // namespace morvane::test
