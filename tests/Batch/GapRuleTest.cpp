#include <gtest/gtest.h>

#include "Batch/GapRule.h"

namespace morvane::batch {
namespace {

using engine::Point;

struct Pick {
    Point earlier;
    Point later;
    Interrupted horizontal;
    Interrupted vertical;
};

// Directions along an axis, either way and with signed zeros, against each other and
// against directions just off an axis, whose steepness is worked out in full: equals
// go to the later whichever way each was worked out.
TEST(GapRule, PicksByHowSteepEachRuns) {
    const Pick picks[] = {
        {{3.0, 0.0}, {0.0, -2.0}, Interrupted::Earlier, Interrupted::Later},
        {{0.0, 2.0}, {-3.0, 0.0}, Interrupted::Later, Interrupted::Earlier},
        {{-0.0, 5.0}, {0.0, -5.0}, Interrupted::Later, Interrupted::Later},
        {{4.0, -0.0}, {-1.0, 0.0}, Interrupted::Later, Interrupted::Later},
        {{0.0, 2.0}, {1e-20, 3.0}, Interrupted::Later, Interrupted::Later},
        {{1e-20, -3.0}, {0.0, 2.0}, Interrupted::Later, Interrupted::Later},
        {{5.0, 0.0}, {1.0, 1e-300}, Interrupted::Earlier, Interrupted::Later},
        {{1.0, -1e-300}, {5.0, 0.0}, Interrupted::Later, Interrupted::Earlier},
        {{1.0, 1.0}, {0.0, 1.0}, Interrupted::Earlier, Interrupted::Later},
        {{1.0, 2.0}, {2.0, 1.0}, Interrupted::Later, Interrupted::Earlier},
        {{-2.0, 2.0}, {2.0, -2.0}, Interrupted::Later, Interrupted::Later},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(testing::Message()
                     << "(" << pick.earlier.x << ", " << pick.earlier.y << ") then ("
                     << pick.later.x << ", " << pick.later.y << ")");
        EXPECT_EQ(PickInterrupted(GapRule::Horizontal, pick.earlier, pick.later), pick.horizontal);
        EXPECT_EQ(PickInterrupted(GapRule::Vertical, pick.earlier, pick.later), pick.vertical);
        EXPECT_EQ(PickInterrupted(GapRule::Later, pick.earlier, pick.later), Interrupted::Later);
    }
}

}  // namespace
}  // namespace morvane::batch
