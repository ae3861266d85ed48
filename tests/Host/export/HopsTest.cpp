/*
 * Checks the path that HopPath draws over a gap, case by case from a table. Each case gives a cut
 * with its crossings, a style and a side, and the vertices expected in order. Both running
 * directions appear, since the side of a hop must not depend on them.
 */
#include <gtest/gtest.h>

#include "Host/export/Hops.h"

namespace morvane::host {
namespace {

struct Case {
    const char* name;
    CrossedCut crossed;
    GapStyle style;
    HopSide side;
    // Empty where no hop is to be drawn.
    std::vector<HopVertex> path;
};

// A gap of half-width 1 from x = 0 to x = 4 along y = 0, crossed at x = 1 and x = 3, and
// the same drawn from right to left.
const CrossedCut kLevel{{{0, 0}, {4, 0}}, {{3, 0}, {1, 0}}};
// Both cuts list their crossings against their own direction, so the hops come out right only if
// they are put in order along the path.
const CrossedCut kBackwards{{{4, 0}, {0, 0}}, {{1, 0}, {3, 0}}};

std::vector<Case> Cases() {
    // A bulge shapes the stretch from its vertex to the next: 1 is a half circle
    // counter-clockwise, -1 clockwise. From (0, 0) to (2, 0) a -1 passes through (1, 1), so it
    // goes up; drawn from right to left, up needs 1. With crossings at 1 and 2 the hops shrink to
    // radius 0.5, from 0.5 to 1.5 and on to 2.5.
    return {
        {"OneHalfCircleOverACrossing",
         {{{0, 0}, {2, 0}}, {{1, 0}}},
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{0, 0}, -1}, {{2, 0}}}},
        {"AHopAtEachCrossingOfAGapThatHoldsSeveral",
         kLevel,
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{0, 0}, -1}, {{2, 0}, -1}, {{4, 0}}}},
        {"NeighboursCloserThanTwoHalfWidthsShareTheWayBetween",
         {{{0, 0}, {3, 0}}, {{1, 0}, {2, 0}}},
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{0, 0}}, {{0.5, 0}, -1}, {{1.5, 0}, -1}, {{2.5, 0}}, {{3, 0}}}},
        {"NeighboursFarApartAStraightStretchBetween",
         {{{0, 0}, {6, 0}}, {{1, 0}, {5, 0}}},
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{0, 0}, -1}, {{2, 0}}, {{4, 0}, -1}, {{6, 0}}}},
        {"UpWhicheverWayTheConnectorRuns",
         kBackwards,
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{4, 0}, 1}, {{2, 0}, 1}, {{0, 0}}}},
        {"LeftOfAnUprightConnector",
         {{{0, 0}, {0, 2}}, {{0, 1}}},
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{0, 0}, -1}, {{0, 2}}}},
        {"LeftOfAnUprightConnectorRunningDown",
         {{{0, 2}, {0, 0}}, {{0, 1}}},
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{0, 2}, 1}, {{0, 0}}}},
        {"DownWhenAskedFor",
         kLevel,
         GapStyle::Arc,
         HopSide::DownOrRight,
         {{{0, 0}, 1}, {{2, 0}, 1}, {{4, 0}}}},
        {"OneRectangleOverThemAll",
         kLevel,
         GapStyle::Square,
         HopSide::UpOrLeft,
         {{{0, 0}}, {{0, 1}}, {{4, 1}}, {{4, 0}}}},
        {"TheRectangleDownWhenAskedFor",
         kBackwards,
         GapStyle::Square,
         HopSide::DownOrRight,
         {{{4, 0}}, {{4, -1}}, {{0, -1}}, {{0, 0}}}},
        {"ACollinearVertexIsNoCorner",
         {{{0, 0}, {1.5, 0}, {2, 0}}, {{1, 0}}},
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {{{0, 0}, -1}, {{2, 0}}}},
        {"AGapOverACornerStaysPlain",
         {{{0, 0}, {1, 0}, {1, 1}}, {{0.5, 0}}},
         GapStyle::Arc,
         HopSide::UpOrLeft,
         {}},
        {"ThePlainStyleDrawsNoHop", kLevel, GapStyle::Gap, HopSide::UpOrLeft, {}},
    };
}

class HopCases : public ::testing::TestWithParam<Case> {};

TEST_P(HopCases, DrawsTheHopOverAGap) {
    const Case& c = GetParam();
    const std::vector<HopVertex> path = HopPath(c.crossed, c.style, c.side);
    // Stops before the loop when the lengths differ, as it indexes both paths.
    ASSERT_EQ(path.size(), c.path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(path[i].at.x, c.path[i].at.x, 1e-12);
        EXPECT_NEAR(path[i].at.y, c.path[i].at.y, 1e-12);
        // Compared exactly: a half circle is 1 or -1 and a straight stretch 0.
        EXPECT_EQ(path[i].bulge, c.path[i].bulge);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, HopCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::host
