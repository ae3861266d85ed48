/*
 * Pins the arithmetic that the gap code builds on: turning a direction by a quarter circle, the
 * distance a search starts from, and the renumbering of orphan indices after a removal. The
 * functions are called directly with plain values, so no fake world is needed. Exact equality is
 * used where the last digits matter, because the quarter circle is a short decimal and not the
 * double nearest to half pi.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/GapMath.h"

namespace morvane::test {
namespace {

// ---- The perpendicular of a gap's direction ----

struct PerpendicularCase {
    std::string name;
    double angle;
    double perpendicular;
};

class Perpendicular : public ::testing::TestWithParam<PerpendicularCase> {};

TEST_P(Perpendicular, TurnsByTheLibrarysQuarterCircle) {
    const PerpendicularCase& c = GetParam();
    // An angle above zero has the quarter circle subtracted and any other has it added, so both
    // zeros turn up. The expected sums use the same decimal, which is what lets exact equality
    // hold.
    EXPECT_EQ(PerpendicularTo(c.angle), c.perpendicular);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Perpendicular,
    ::testing::Values(PerpendicularCase{"ZeroTurnsUp", 0.0, 1.5707963},
                      PerpendicularCase{"NegativeZeroTurnsUp", -0.0, 1.5707963},
                      PerpendicularCase{"PositiveTurnsDown", 0.5, 0.5 - 1.5707963},
                      PerpendicularCase{"NegativeTurnsUp", -0.5, -0.5 + 1.5707963},
                      PerpendicularCase{"HalfPiIsNotQuiteZero", std::numbers::pi / 2,
                                        std::numbers::pi / 2 - 1.5707963},
                      PerpendicularCase{"MinusHalfPiIsNotQuiteZero", -std::numbers::pi / 2,
                                        -std::numbers::pi / 2 + 1.5707963},
                      PerpendicularCase{"PiTurnsDown", std::numbers::pi,
                                        std::numbers::pi - 1.5707963}),
    [](const auto& info) { return info.param.name; });

TEST(QuarterCircle, IsTheDecimalNotHalfPi) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kQuarterCircle), 0x3FF921FB4D12D84Aull);
    // Half pi exceeds the decimal by about 2.68e-8, so turning a gap that points straight up
    // leaves that remainder instead of zero.
    EXPECT_NEAR(std::numbers::pi / 2 - kQuarterCircle, 2.68e-8, 0.01e-8);
    EXPECT_NEAR(PerpendicularTo(std::numbers::pi / 2), 2.68e-8, 0.01e-8);
}

TEST(NoObjectDistance, IsOneHundredThousand) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kNoObjectDistance), 0x40F86A0000000000ull);
}

// ---- Keeping the orphan list in step with a removal from the store ----

struct RemovalCase {
    std::string name;
    std::vector<std::int32_t> orphans;
    std::int32_t removed;
    std::vector<std::int32_t> after;
};

class OrphansAfterRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(OrphansAfterRemoval, DropTheRemovedGapAndRenumberTheRest) {
    const RemovalCase& c = GetParam();
    std::vector<std::int32_t> orphans = c.orphans;
    // Indices below the removed one stay, the removed one goes and those above drop by one: {1, 3,
    // 5} without 3 becomes {1, 4}. Removing 2, which is not listed, still shifts 3 and 5 to 2 and
    // 4.
    ForgetRemovedGap(orphans, c.removed);
    EXPECT_EQ(orphans, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrphansAfterRemoval,
                         ::testing::Values(RemovalCase{"AnOrphanRemoved", {1, 3, 5}, 3, {1, 4}},
                                           RemovalCase{
                                               "AGapOnACrossingRemoved", {1, 3, 5}, 2, {1, 2, 4}},
                                           RemovalCase{"TheFirstRemoved", {1, 3, 5}, 1, {2, 4}},
                                           RemovalCase{"TheLastRemoved", {1, 3, 5}, 5, {1, 3}},
                                           RemovalCase{"AboveEveryOrphan", {1, 3}, 4, {1, 3}},
                                           RemovalCase{"NoOrphans", {}, 2, {}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace morvane::test
