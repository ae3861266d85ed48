/*
 * Pins down three pieces of geometry with tables of cases: whether a gap's box holds a point, how
 * far a point is from a gap's middle, and how a thin range is widened. Each table feeds one
 * parameterised test, and the case's name becomes part of the test's name. Results are compared
 * exactly, with no tolerance, so a change in rounding or in an edge rule shows up. The two gap
 * tests also run each case with the gap's ends swapped, since the order of the ends must not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/GapMath.h"
#include "platform/Boxes.h"

namespace morvane::test {
namespace {

// The direction given to nextafter: towards plus infinity from 6.0 it yields the very next double
// above 6.0, the closest point that must count as outside.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- The gap box test ----

struct GapBoxCase {
    // Used as the test's name, so it must be unique within its table and hold only letters, digits
    // and underscores.
    std::string name;
    double px, py;
    double x1, y1, x2, y2;
    bool inside;
};

class GapBox : public ::testing::TestWithParam<GapBoxCase> {};

TEST_P(GapBox, HoldsThePointOrNotWhicheverEndComesFirst) {
    const GapBoxCase& c = GetParam();
    EXPECT_EQ(InGapBox({c.px, c.py}, {c.x1, c.y1, c.x2, c.y2}), c.inside);
    // The label tells a failure that depends on the order of the ends from one in the case itself.
    EXPECT_EQ(InGapBox({c.px, c.py}, {c.x2, c.y2, c.x1, c.y1}), c.inside) << "ends swapped";
}

// The edges belong to the box and there is no slack beyond them: x = 6 is inside the box from 4 to
// 6, the next double is not. A horizontal gap has a box of no height, so a point 1e-12 above it is
// already outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, GapBox,
    ::testing::Values(
        GapBoxCase{"Inside", 5, 5, 4, 4, 6, 6, true},
        GapBoxCase{"OnLowXEdge", 4, 5, 4, 4, 6, 6, true},
        GapBoxCase{"OnHighXEdge", 6, 5, 4, 4, 6, 6, true},
        GapBoxCase{"OnLowYEdge", 5, 4, 4, 4, 6, 6, true},
        GapBoxCase{"OnHighYEdge", 5, 6, 4, 4, 6, 6, true},
        GapBoxCase{"OnACorner", 6, 4, 4, 4, 6, 6, true},
        GapBoxCase{"EndsReversedOnBothAxes", 5, 5, 6, 6, 4, 4, true},
        GapBoxCase{"FromTenFiveToFourFiveHoldsFourFive", 4, 5, 10, 5, 4, 5, true},
        GapBoxCase{"HorizontalGapHoldsAPointOnIt", 0.998, 0, 0.997, 0, 1.003, 0, true},
        GapBoxCase{"ZeroLengthGapHoldsItsOwnPoint", 2, 3, 2, 3, 2, 3, true},
        GapBoxCase{"JustPastHighX", std::nextafter(6.0, kInfinity), 5, 4, 4, 6, 6, false},
        GapBoxCase{"JustBeforeLowX", std::nextafter(4.0, -kInfinity), 5, 4, 4, 6, 6, false},
        GapBoxCase{"JustPastHighY", 5, std::nextafter(6.0, kInfinity), 4, 4, 6, 6, false},
        GapBoxCase{"BesideAHorizontalGap", 1.0, 1e-12, 0.997, 0, 1.003, 0, false},
        GapBoxCase{"InsideOnXOutsideOnY", 5, 7, 4, 4, 6, 6, false},
        GapBoxCase{"InsideOnYOutsideOnX", 3, 5, 4, 4, 6, 6, false},
        // The product of the two differences underflows to 0 here: the point is
        // still outside.
        GapBoxCase{"JustOutsideAtSubnormalScale", 2e-200, 0, 0, 0, 1e-200, 0, false},
        GapBoxCase{"NotANumberIsNowhere", std::nan(""), 5, 4, 4, 6, 6, false}),
    [](const auto& info) { return info.param.name; });

// ---- The distance from the pointer to a gap's midpoint ----

struct MidpointCase {
    std::string name;
    double x, y;
    double x1, y1, x2, y2;
    double distance;
};

class Midpoint : public ::testing::TestWithParam<MidpointCase> {};

TEST_P(Midpoint, IsTheEuclideanDistanceToTheMiddleOfTheGap) {
    const MidpointCase& c = GetParam();
    // Exact equality works because the cases have results that doubles hold exactly: the gap from
    // (2, 4) to (4, 4) has its middle at (3, 4), which is 5 from the origin.
    EXPECT_EQ(MidpointDistance({c.x, c.y}, {c.x1, c.y1, c.x2, c.y2}), c.distance);
    EXPECT_EQ(MidpointDistance({c.x, c.y}, {c.x2, c.y2, c.x1, c.y1}), c.distance) << "ends swapped";
}

// The gap from (1, 0) to (5, 0) must give 3, the distance to its middle, and not 1, the distance
// to its nearer end. The last case has its middle at (100000, 0) and ties that distance to the
// constant.
INSTANTIATE_TEST_SUITE_P(
    Cases, Midpoint,
    ::testing::Values(MidpointCase{"ThreeFourFive", 0, 0, 2, 4, 4, 4, 5},
                      MidpointCase{"ToTheMiddleNotTheNearerEnd", 0, 0, 1, 0, 5, 0, 3},
                      MidpointCase{"PointerOnTheMidpoint", 2, 3, 1, 2, 3, 4, 0},
                      MidpointCase{"NegativeSide", 0, 0, -4, -3, -4, -3, 5},
                      MidpointCase{"AtTheStartingDistance", 0, 0, 100000, -1, 100000, 1,
                                   kNoObjectDistance}),
    [](const auto& info) { return info.param.name; });

// ---- Widening a degenerate range box before the area query ----

struct WideningCase {
    std::string name;
    double xlo, ylo, xhi, yhi;
    double widenedXhi, widenedYhi;
};

class Widening : public ::testing::TestWithParam<WideningCase> {};

TEST_P(Widening, RaisesOnlyTheHighSideOfANarrowExtent) {
    const WideningCase& c = GetParam();
    // The high sides are changed in place, so copies are passed and the case keeps its own values
    // for the comparison.
    double xhi = c.xhi;
    double yhi = c.yhi;
    WidenDegenerateRange(c.xlo, c.ylo, xhi, yhi);
    EXPECT_EQ(xhi, c.widenedXhi);
    EXPECT_EQ(yhi, c.widenedYhi);
}

// An extent below 0.0001 has 0.001 added to its high side, and one of exactly 0.0001 stays. Each
// axis is judged alone: 0.00009 by 4 becomes 0.00109 by 4. The expected values are written as sums
// so that they round as the addition does.
INSTANTIATE_TEST_SUITE_P(
    Cases, Widening,
    ::testing::Values(
        WideningCase{"HorizontalRaisesHighY", 1, 2, 5, 2, 5, 2 + 0.001},
        WideningCase{"VerticalRaisesHighX", 3, 0, 3, 4, 3 + 0.001, 4},
        WideningCase{"APointRaisesBoth", 1, 1, 1, 1, 1 + 0.001, 1 + 0.001},
        WideningCase{"ExactlyTheMinimumOnYStays", 0, 0, 4, 0.0001, 4, 0.0001},
        WideningCase{"JustBelowTheMinimumOnYWidens", 0, 0, 4, 0.00009, 4, 0.00009 + 0.001},
        WideningCase{"ExactlyTheMinimumOnXStays", 0, 0, 0.0001, 4, 0.0001, 4},
        WideningCase{"JustBelowTheMinimumOnXWidens", 0, 0, 0.00009, 4, 0.00009 + 0.001, 4},
        WideningCase{"NegativeCoordinates", -5, -3, -1, -3, -1, -3 + 0.001},
        WideningCase{"WideBoxStays", -1, -1, 1, 1, 1, 1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace morvane::test
