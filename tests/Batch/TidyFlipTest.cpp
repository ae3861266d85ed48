/*
 * Checks two edits on small hand-made drawings: removing gaps that hold no meeting, and moving a
 * gap to the other connector at its crossing. Each test loads its items into an engine drawing,
 * runs the edit on the sheet and reads the gaps back by item id. Results name objects by their
 * position in the item list, so reordering the items changes the expected numbers. The gaps reach
 * 0.003 to each side of their middle, from which the expected ends are worked out.
 */
#include <gtest/gtest.h>

#include "Batch/Flip.h"
#include "Batch/Tidy.h"
#include "BatchDrawing.h"

namespace morvane::batch {
namespace {

using namespace testing;

Item Upright(std::string id, double x, double low = -0.5) {
    return {std::move(id), kConnector, {{x, low}, {x, 0.5}}};
}

// W2 crosses W1 at 0.5, W3 starts on it at 0.8 and the line L1 crosses it at 0.3, so those gaps
// stay. Nothing meets W1 at 0.2 or 0.9. W4 lies at y = 1, beyond the top of W2 at 0.5, so its gap
// is an orphan too.
TEST(Tidy, RemovesExactlyTheGapsThatHoldNoMeeting) {
    const host::Gap atCrossing{0.497, 0, 0.503, 0};
    const host::Gap orphan{0.197, 0, 0.203, 0};
    const host::Gap atTJoint{0.797, 0, 0.803, 0};
    const host::Gap atLine{0.297, 0, 0.303, 0};
    const host::Gap secondOrphan{0.897, 0, 0.903, 0};
    host::EngineDrawing engine(
        DrawingOf({{"W1",
                    kConnector,
                    {{0, 0}, {1, 0}},
                    {atCrossing, orphan, atTJoint, atLine, secondOrphan}},
                   Upright("W2", 0.5),
                   {"W3", kConnector, {{0.8, 0}, {0.8, 0.5}}},
                   {"L1", kLine, {{0.3, -0.5}, {0.3, 0.5}}},
                   {"W4", kConnector, {{0, 1}, {1, 1}}, {{0.497, 1, 0.503, 1}}}}),
        {});
    const TidyResult result = RemoveOrphanGaps(*engine.Sheet());

    EXPECT_EQ(GapsOf(engine, "W1"), (host::Gaps{atCrossing, atTJoint, atLine}));
    EXPECT_EQ(GapsOf(engine, "W4"), host::Gaps{});
    ASSERT_EQ(result.removed.size(), 3u);
    // Removals come in object order, then in gap order within an object: two from W1, then the one
    // from W4.
    EXPECT_EQ(result.removed[0].ends.x1, orphan.x1);
    EXPECT_EQ(result.removed[1].ends.x1, secondOrphan.x1);
    EXPECT_EQ(result.removed[2].ends.y1, 1.0);
    // W1 is listed once although it lost two gaps.
    EXPECT_EQ(result.changed, (std::vector<std::uint32_t>{0, 4}));

    // Nothing is left to remove.
    EXPECT_TRUE(RemoveOrphanGaps(*engine.Sheet()).removed.empty());
}

TEST(Flip, MovesTheGapToTheOtherConnectorAndBack) {
    host::EngineDrawing engine(
        DrawingOf(
            {{"W1", kConnector, {{0, 0}, {1, 0}}, {{0.497, 0, 0.503, 0}}}, Upright("W2", 0.5)}),
        {});
    // The pointer is slightly off the crossing at (0.5, 0), yet the moved gap must be centred on
    // the crossing.
    const FlipResult there = FlipGap(*engine.Sheet(), {0.501, 0.001});
    ASSERT_EQ(there.outcome, FlipOutcome::Moved);
    EXPECT_EQ(there.from, 0u);
    EXPECT_EQ(there.to, 1u);
    EXPECT_EQ(GapsOf(engine, "W1"), host::Gaps{});
    ASSERT_EQ(GapsOf(engine, "W2").size(), 1u);
    const host::Gap moved = GapsOf(engine, "W2").front();
    EXPECT_NEAR(moved.y1, -0.003, 1e-12);
    EXPECT_NEAR(moved.y2, 0.003, 1e-12);
    EXPECT_EQ(moved.x1, 0.5);

    // The same pointer position now finds the gap on W2 and sends it back.
    ASSERT_EQ(FlipGap(*engine.Sheet(), {0.501, 0.001}).outcome, FlipOutcome::Moved);
    EXPECT_EQ(GapsOf(engine, "W2"), host::Gaps{});
    ASSERT_EQ(GapsOf(engine, "W1").size(), 1u);
    EXPECT_NEAR(GapsOf(engine, "W1").front().x1, 0.497, 1e-12);
}

// W2 starts 0.002 before the crossing, too little for a half-gap of 0.003. The gap shrinks to
// 0.00175 on both sides, though only one is tight, which leaves 0.00025 of wire before the end at
// 0.498.
TEST(Flip, ShortensTheGapToTheRoomOfTheOtherConnector) {
    host::EngineDrawing engine(
        DrawingOf({{"W2", kConnector, {{0.498, 0}, {1, 0}}},
                   {"W1", kConnector, {{0.5, -0.5}, {0.5, 0.5}}, {{0.5, -0.003, 0.5, 0.003}}}}),
        {});
    ASSERT_EQ(FlipGap(*engine.Sheet(), {0.5, 0.0}).outcome, FlipOutcome::Moved);
    ASSERT_EQ(GapsOf(engine, "W2").size(), 1u);
    const host::Gap moved = GapsOf(engine, "W2").front();
    EXPECT_NEAR(moved.x1, 0.49825, 1e-12);
    EXPECT_NEAR(moved.x2, 0.50175, 1e-12);
}

TEST(Flip, TakesTheGapNearestThePointer) {
    host::EngineDrawing engine(
        DrawingOf(
            {{"W1", kConnector, {{0, 0}, {1, 0}}, {{0.197, 0, 0.203, 0}, {0.697, 0, 0.703, 0}}},
             Upright("W2", 0.2),
             Upright("W3", 0.7)}),
        {});
    // The pointer is about 0.02 from the gap at 0.7 and 0.48 from the one at 0.2, so W3, object 2,
    // takes the gap.
    const FlipResult result = FlipGap(*engine.Sheet(), {0.68, 0.01});
    ASSERT_EQ(result.outcome, FlipOutcome::Moved);
    EXPECT_EQ(result.to, 2u);
    EXPECT_EQ(GapsOf(engine, "W1"), (host::Gaps{{0.197, 0, 0.203, 0}}));
}

TEST(Flip, RefusesWhatCannotTakeTheGapAndChangesNothing) {
    struct Refusal {
        const char* name;
        std::vector<Item> items;
        FlipOutcome outcome;
    };
    const host::Gaps gapped{{0.5, -0.003, 0.5, 0.003}};
    // The end at 0.4996 and the bend at 0.5004 are each only 0.0004 from the crossing. The orphan
    // case has a gap under the pointer but no second object to take it, and is reported as NoGap.
    const std::vector<Refusal> refusals = {
        {"a line",
         {{"L1", kLine, {{0, 0}, {1, 0}}}, {"W1", kConnector, {{0.5, -0.5}, {0.5, 0.5}}, gapped}},
         FlipOutcome::CannotTakeGap},
        {"an other object",
         {{"S1", kOther, {{0, 0}, {1, 0}}}, {"W1", kConnector, {{0.5, -0.5}, {0.5, 0.5}}, gapped}},
         FlipOutcome::CannotTakeGap},
        {"a connector ending too near",
         {{"W2", kConnector, {{0.4996, 0}, {1, 0}}},
          {"W1", kConnector, {{0.5, -0.5}, {0.5, 0.5}}, gapped}},
         FlipOutcome::NoRoom},
        {"a connector bending too near",
         {{"W2", kConnector, {{0, 0}, {0.5004, 0}, {0.5004, 1}}},
          {"W1", kConnector, {{0.5, -0.5}, {0.5, 0.5}}, gapped}},
         FlipOutcome::NoRoom},
        {"an orphan gap",
         {{"W1", kConnector, {{0.5, -0.5}, {0.5, 0.5}}, gapped}},
         FlipOutcome::NoGap},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // A fresh engine for each case keeps one refusal from affecting the next, and the copy
        // taken before the flip shows that a refusal leaves the whole drawing as it was.
        host::EngineDrawing engine(DrawingOf(refusal.items), {});
        const host::Drawing before = engine.Current();
        EXPECT_EQ(FlipGap(*engine.Sheet(), {0.5, 0.0}).outcome, refusal.outcome);
        EXPECT_EQ(engine.Current(), before);
    }
}

}  // namespace
}  // namespace morvane::batch
