/*
 * Draws gap previews onto a fake display and checks the geometry that arrives there. SetUp starts
 * a real Gapping command on a selected connector, then builds a GappingParts over the same command
 * state, and the tests call its preview operations directly. Results are read from the display
 * items, the world's journal of calls and the reporter, so all three must hold only what the
 * tested call produced. Failures are injected through the journal by operation name, and the
 * reports show which procedure caught them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "command/Gapping.h"
#include "command/GappingParts.h"
#include "resources/Pictures.h"
#include "support/World.h"

namespace morvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ticks and marker circles must carry this style from the application. The outline of a manual gap
// carries the smallest int32 instead, so the two cannot be confused.
constexpr std::int32_t kDisplayStyle = 7;
// Bit patterns are compared rather than decimals, so a drawing constant that is off only in its
// last binary place fails the test.
constexpr std::uint64_t kBitsOfHalfTick = 0x3F689374BC6A7EFA;    // 0.003
constexpr std::uint64_t kBitsOfMarkerSize = 0x3F789374BC6A7EFA;  // 0.006
// Rounded to seven decimals, this lies about 4.6e-8 above pi. The angle tests depend on exactly
// this value.
constexpr std::uint64_t kBitsOfHalfTurn = 0x400921FB5A7ED197;    // 3.1415927

// W1 runs along y = 1 from x = 0 to x = 4 and L1 crosses it at x = 1; the command is
// bound to W1. The preview operations are called directly, as the hover handler does.
class Preview : public testing::Test {
  public:
    Preview()
        : w1(world.MakeConnector("W1", {0.0, 1.0, 4.0, 1.0})),
          l1(world.MakeLineCrossing("L1", 1.0, 0.0, 1.0, 2.0)) {}

    // The order matters: the gaps, the style and the selection must be in place before the command
    // initializes and binds to what is selected. The first stored gap is slanted with its midpoint
    // at (2, 3), the second is flat with its midpoint at x = 0.55, so a circle tells which of them
    // was drawn.
    void SetUp() override {
        store = world.GiveGaps(w1, {{1.0, 1.0, 3.0, 5.0}, {0.5, 1.0, 0.6, 1.0}});
        world.application->displayStyle = kDisplayStyle;
        world.Select({w1.connector});
        command = std::make_unique<Gapping>(world.Site());
        // These parts work on the command's own state, so what SetGap writes is what the preview
        // reads, and what the preview writes shows in State().
        parts = std::make_unique<GappingParts>(command->State(), world.Site(), EnabledButtons(),
                                               *command);
        world.commandControl->RaiseInitialize();
        // Drops anything initialization drew or journalled, so that item counts and call orders
        // start from nothing in each test.
        world.display->items.clear();
        world.journal.Clear();
    }

    GappingState& State() { return command->State(); }
    GappingParts& Parts() { return *parts; }
    void SetGap(double x1, double y1, double x2, double y2) {
        State().m_dGapX1 = x1;
        State().m_dGapY1 = y1;
        State().m_dGapX2 = x2;
        State().m_dGapY2 = y2;
    }
    const std::vector<fake::DisplayItem>& Items() const { return world.display->items; }
    // Gives null when the item holds another kind of geometry, and throws when there is no item at
    // that index.
    platform::Ref<fake::Line> LineAt(std::size_t i) const {
        return std::dynamic_pointer_cast<fake::Line>(Items().at(i).geometry);
    }
    platform::Ref<fake::Circle> CircleAt(std::size_t i) const {
        return std::dynamic_pointer_cast<fake::Circle>(Items().at(i).geometry);
    }

    // Four tick lines from items `first` on: two halves from (x1, y1), then two from (x2, y2).
    void ExpectTicks(std::size_t first, double x1, double y1, double x2, double y2) {
        const double ends[2][2] = {{x1, y1}, {x2, y2}};
        // The first tick's angle is the reference for all four, so both ends must use the same
        // direction. Item `first` has to be a line with a start point already; callers assert the
        // item count before coming here.
        const double theta = LineAt(first)->fromPoint.value().angle;
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const fake::DisplayItem& item = Items().at(first + k);
            EXPECT_EQ(item.style, kDisplayStyle);
            EXPECT_EQ(item.mode, 0);
            EXPECT_EQ(item.flags, 0);
            const auto line = LineAt(first + k);
            ASSERT_TRUE(line);
            ASSERT_TRUE(line->fromPoint);
            // Integer division pairs the ticks with the ends: 0 and 1 start at the first end, 2
            // and 3 at the second.
            EXPECT_EQ(line->fromPoint->x, ends[k / 2][0]);
            EXPECT_EQ(line->fromPoint->y, ends[k / 2][1]);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(line->fromPoint->length), kBitsOfHalfTick);
            // The odd tick of a pair points the opposite way, so the two halves together make one
            // stroke through the end of the gap. The sum is compared exactly, which also pins the
            // rounded half turn.
            EXPECT_EQ(line->fromPoint->angle, k % 2 == 0 ? theta : theta + 3.1415927);
            // Across the gap, not along it.
            const double along = std::cos(line->fromPoint->angle) * (x2 - x1) +
                                 std::sin(line->fromPoint->angle) * (y2 - y1);
            // The dot product of tick and gap direction is 0 when they are perpendicular. It
            // cannot be exactly 0 because the half turn is rounded: for a gap of length 2.2 the
            // error is about 1e-7, well inside the tolerance.
            EXPECT_NEAR(along, 0.0, 1e-6);
        }
    }

    // Declared first because the members below are made from it, and destroyed last. The parts
    // come after the command for the same reason: they use its state and must go before it.
    fake::World world;
    fake::ConnectorParts w1;
    platform::Ref<fake::DrawingObject> l1;
    platform::Ref<fake::GapStore> store;
    std::unique_ptr<Gapping> command;
    std::unique_ptr<GappingParts> parts;
};

TEST_F(Preview, ConstantsAreTheNearestDoublesOfTheirDecimals) {
    // A flat gap 0.006 wide, centred on the crossing at x = 1.
    Parts().preview.DrawGapGeometry(l1->geometry, {0.997, 1.0, 1.003, 1.0});
    ASSERT_EQ(Items().size(), 4u);
    const auto first = LineAt(0)->fromPoint.value();
    const auto second = LineAt(1)->fromPoint.value();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(first.length), kBitsOfHalfTick);
    EXPECT_EQ(second.angle, first.angle + std::bit_cast<double>(kBitsOfHalfTurn));
    EXPECT_NE(second.angle, first.angle + std::numbers::pi) << "not pi at full precision";
}

// Only a gap with all four coordinates exactly 0 means none: anything else is drawn as ticks.
TEST_F(Preview, GapCoordinatesDecideBetweenCircleAndTicks) {
    struct Case {
        std::string name;
        double x1, y1, x2, y2;
        bool circle;
    };
    // Each coordinate is non-zero alone once, so a check that looks at only some of them, or at
    // their product, fails here. The last case is an ordinary gap that happens to touch x = 0.
    for (const Case& c :
         {Case{"all four 0", 0.0, 0.0, 0.0, 0.0, true}, Case{"x1 only", 0.5, 0.0, 0.0, 0.0, false},
          Case{"y1 only", 0.0, 0.5, 0.0, 0.0, false}, Case{"x2 only", 0.0, 0.0, 0.5, 0.0, false},
          Case{"y2 only", 0.0, 0.0, 0.0, 0.5, false},
          Case{"one end at x = 0", 0.0, 1.0, 0.006, 1.0, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one display, and the counts below are per case.
        world.display->items.clear();
        Parts().preview.DrawGapGeometry(l1->geometry, {c.x1, c.y1, c.x2, c.y2});
        if (c.circle) {
            ASSERT_EQ(Items().size(), 1u);
            EXPECT_TRUE(CircleAt(0));
        } else {
            ASSERT_EQ(Items().size(), 4u);
            ExpectTicks(0, c.x1, c.y1, c.x2, c.y2);
        }
    }
    EXPECT_THAT(world.reporter->reports, IsEmpty());
}

TEST_F(Preview, CrossingWithoutAGapGetsOneMarkerCircleOnTheCrossingPoint) {
    // An empty gap argument stands for a crossing without a gap.
    Parts().preview.DrawGapGeometry(l1->geometry, {});
    ASSERT_EQ(Items().size(), 1u);
    const auto circle = CircleAt(0);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->centerX, 1.0);
    EXPECT_EQ(circle->centerY, 1.0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(circle->a), kBitsOfMarkerSize);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(circle->b), kBitsOfMarkerSize);
    EXPECT_EQ(circle->rotation, 0.0);
    EXPECT_EQ(Items()[0].style, kDisplayStyle);
    EXPECT_EQ(Items()[0].mode, 0);
    EXPECT_EQ(Items()[0].flags, 0);
    // The circle has its size and centre before it is added, so the display receives finished
    // geometry.
    EXPECT_TRUE(world.journal.InOrder({"Circle.SetCenterAndSize(1, 1, 0.006, 0.006, 0)",
                                       "Circle.SetCenter(1, 1)", "DynamicDisplay.Add"}));
}

TEST_F(Preview, LetsGoOfEveryGeometryItMade) {
    Parts().preview.DrawGapGeometry(l1->geometry, {});
    Parts().preview.DrawGapGeometry(l1->geometry, {0.997, 1.0, 1.003, 1.0});
    Parts().preview.DrawOrphanGap(1);
    // One circle for the crossing, four ticks for the gap and one circle for the orphan gap.
    EXPECT_EQ(Items().size(), 6u);
    EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
}

// A crossing point that could not be computed is not drawn at (0, 0).
TEST_F(Preview, NoCircleWhereTheCrossingPointCouldNotBeComputed) {
    // The helper that computes the point reports the failure itself. The drawing operation must
    // then skip the circle and add no second report.
    world.journal.FailOn("ConnectorGeometry.Intersections", 5);
    Parts().preview.DrawGapGeometry(l1->geometry, {});
    EXPECT_THAT(Items(), IsEmpty());
    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("GetIntersectionPoint"));
}

TEST_F(Preview, GappedCrossingGetsTwoTicksAtEachEndAndNoCircle) {
    Parts().preview.DrawGapGeometry(l1->geometry, {0.997, 1.0, 1.003, 1.0});
    ASSERT_EQ(Items().size(), 4u);
    ExpectTicks(0, 0.997, 1.0, 1.003, 1.0);
    // Looks at the factory rather than the display, so a circle that was created and then dropped
    // would also be caught.
    EXPECT_TRUE(world.factory->circles.empty());
}

TEST_F(Preview, TicksOfASlantedGapStandAcrossIt) {
    // The gap runs in direction (1, 2), so a tick has to run along (2, -1): 1 * 2 + 2 * -1 = 0. A
    // flat gap alone would not show an angle that was simply fixed at vertical.
    Parts().preview.DrawGapGeometry(l1->geometry, {1.0, 1.0, 2.0, 3.0});
    ASSERT_EQ(Items().size(), 4u);
    ExpectTicks(0, 1.0, 1.0, 2.0, 3.0);
}

TEST_F(Preview, OrphanGapCircleSitsAtTheMidpointWhateverTheEndOrder) {
    // The same gap both ways round: (1 + 3) / 2 = 2 and (1 + 5) / 2 = 3. These values are exact in
    // binary, so plain equality holds.
    for (const fake::Gap& gap : {fake::Gap{1.0, 1.0, 3.0, 5.0}, fake::Gap{3.0, 5.0, 1.0, 1.0}}) {
        SCOPED_TRACE(testing::PrintToString(gap));
        world.display->items.clear();
        // Position 0 in the fake's vector is gap 1 for the preview, which counts from 1.
        store->gaps[0] = gap;
        Parts().preview.DrawOrphanGap(1);
        ASSERT_EQ(Items().size(), 1u);
        const auto circle = CircleAt(0);
        ASSERT_TRUE(circle);
        EXPECT_EQ(circle->centerX, 2.0);
        EXPECT_EQ(circle->centerY, 3.0);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(circle->a), kBitsOfMarkerSize);
        EXPECT_EQ(Items()[0].style, kDisplayStyle);
        EXPECT_EQ(Items()[0].mode, 0);
    }
}

TEST_F(Preview, OrphanGapIsTheOneOfTheGivenIndex) {
    Parts().preview.DrawOrphanGap(2);
    ASSERT_EQ(Items().size(), 1u);
    // The midpoint of 0.5 and 0.6 is not exact in binary, hence the comparison with a small
    // tolerance.
    EXPECT_DOUBLE_EQ(CircleAt(0)->centerX, 0.55);
    EXPECT_EQ(CircleAt(0)->centerY, 1.0);
}

TEST_F(Preview, ManualPreviewIsTheOutlineFirstThenFourTicks) {
    // Only the first end comes from the state. The second end is taken from the pointer, so the
    // zeros here must not appear in the drawing.
    SetGap(0.5, 1.0, 0.0, 0.0);
    auto pointer = world.factory->CreatePoint();
    pointer->Set(2.5, 1.0);
    Parts().preview.DrawManualDisplayGeometry(pointer);

    ASSERT_EQ(Items().size(), 5u);
    auto outline = LineAt(0);
    ASSERT_TRUE(outline);
    // The outline differs from the ticks in both style and mode, and it must come first because
    // the later items are found by position.
    EXPECT_EQ(Items()[0].style, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Items()[0].mode, 1);
    EXPECT_EQ(Items()[0].flags, 0);
    // The outline is set by its two end points, whereas ticks are set by a start point, a length
    // and an angle.
    EXPECT_FALSE(outline->fromPoint);
    EXPECT_EQ(outline->x1, 0.5);
    EXPECT_EQ(outline->y1, 1.0);
    EXPECT_EQ(outline->x2, 2.5);
    EXPECT_EQ(outline->y2, 1.0);
    ExpectTicks(1, 0.5, 1.0, 2.5, 1.0);
    // The test's own references have to go first, or they would count as geometries still held.
    pointer.reset();
    outline.reset();
    EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
}

TEST_F(Preview, ManualPreviewLeavesThePointerPointInTheSecondEnd) {
    // The 9s are stale values that the pointer position must replace, while the first end stays as
    // it was.
    SetGap(0.5, 1.0, 9.0, 9.0);
    const auto pointer = world.factory->CreatePoint();
    pointer->Set(2.25, 1.0);
    Parts().preview.DrawManualDisplayGeometry(pointer);
    EXPECT_EQ(State().m_dGapX2, 2.25);
    EXPECT_EQ(State().m_dGapY2, 1.0);
    EXPECT_EQ(State().m_dGapX1, 0.5);
    EXPECT_EQ(State().m_dGapY1, 1.0);
}

// Each operation reports under its own name and stops; what it added stays, and the
// geometries it made are let go.
TEST_F(Preview, FailuresAreReportedUnderTheirOwnNamesAndStopThere) {
    // `failing` names the journalled operation to break and `call` says which of its calls breaks.
    // An empty `failing` means that the operation fails by itself.
    struct Case {
        std::string name;
        std::function<void(Preview&)> draw;
        std::string failing;
        std::int32_t call;
        std::string procedure;
        std::size_t itemsLeft;
    };
    const auto gapped = [](Preview& p) {
        p.Parts().preview.DrawGapGeometry(p.l1->geometry, {0.997, 1.0, 1.003, 1.0});
    };
    // The pointer point lives only inside this lambda, so it is already released when the loop
    // checks for geometries still held.
    const auto manual = [](Preview& p) {
        p.SetGap(0.5, 1.0, 0.0, 0.0);
        auto pointer = p.world.factory->CreatePoint();
        pointer->Set(2.5, 1.0);
        p.Parts().preview.DrawManualDisplayGeometry(pointer);
    };
    // Items left follow from the call that fails. When the third Add fails, a gap keeps two ticks,
    // but a manual gap keeps the outline and one tick, because the outline takes the first Add.
    // Index 3 fails without help since the store holds two gaps.
    const std::vector<Case> cases{
        {"a circle", [](Preview& p) { p.Parts().preview.DrawGapGeometry(p.l1->geometry, {}); },
         "GeometryFactory.CreateCircle", 1, "DrawGapGeometry", 0},
        {"the third tick", gapped, "DynamicDisplay.Add", 3, "DrawGapGeometry", 2},
        {"the orphan gap", [](Preview& p) { p.Parts().preview.DrawOrphanGap(1); },
         "GapStore.GetGap", 1, "DrawOrphanGap", 0},
        {"an orphan index outside the store",
         [](Preview& p) { p.Parts().preview.DrawOrphanGap(3); }, "", 0, "DrawOrphanGap", 0},
        {"the pointer point", manual, "Point.Y", 1, "DrawManualDisplayGeometry", 0},
        {"the second tick of the manual gap", manual, "DynamicDisplay.Add", 3,
         "DrawManualDisplayGeometry", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.display->items.clear();
        world.reporter->reports.clear();
        // Removes the failure of the previous case, which would otherwise carry over into one that
        // sets none.
        world.journal.StopFailing();
        if (!c.failing.empty()) {
            world.journal.FailOn(c.failing, 5).OnCall(c.call);
        }
        c.draw(*this);
        // Exactly one report is expected, so a failure may not be reported again on its way out.
        EXPECT_THAT(world.reporter->Procedures(), ElementsAre(c.procedure));
        EXPECT_EQ(Items().size(), c.itemsLeft);
        EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
    }
}

// PerpendicularAngle reports its own failure; the ticks are drawn with what it returned.
TEST_F(Preview, ATickAngleThatCouldNotBeComputedStillDrawsTheTicks) {
    world.journal.FailOn("Line.Angle", 5);
    Parts().preview.DrawGapGeometry(l1->geometry, {0.997, 1.0, 1.003, 1.0});
    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("PerpendicularAngle"));
    ASSERT_EQ(Items().size(), 4u);
    // Angle 0 lies along this flat gap instead of across it, which is why ExpectTicks cannot be
    // used here.
    EXPECT_EQ(LineAt(0)->fromPoint.value().angle, 0.0);
}

}  // namespace
}  // namespace morvane::test
