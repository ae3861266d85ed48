/*
 * Checks the half width that FittingHalfGap chooses for a drawing. Each case pairs a few level and
 * upright wires with the expected half; the test opens them in an engine and measures its sheet.
 * The cases run from roomy drawings, which get 0.003, to tight ones.
 */
#include <gtest/gtest.h>

#include "Batch/FittingGap.h"
#include "BatchDrawing.h"

namespace morvane::batch {
namespace {

using namespace testing;

Item Level(const std::string& id, double y, double from = 0, double to = 1) {
    return {id, kConnector, {{from, y}, {to, y}}};
}
Item Upright(const std::string& id, double x) {
    return {id, kConnector, {{x, -0.5}, {x, 0.5}}};
}

// Long level wires, each crossed by uprights `spacing` apart from x = 0.5.
std::vector<Item> Bundle(int uprights, double spacing) {
    std::vector<Item> items = {Level("H0", 0), Level("H1", 0.1)};
    for (int i = 0; i < uprights; ++i) {
        items.push_back(Upright("V" + std::to_string(i), 0.5 + spacing * i));
    }
    return items;
}

struct Case {
    const char* name;
    std::vector<Item> items;
    double half;
};

std::vector<Case> Cases() {
    // Bundle(3, 0.0024) has uprights at 0.5, 0.5024 and 0.5048, and a third of that spacing is
    // 0.0008. At 0.0009 a third would be 0.0003, so 0.0005 is expected instead. The short wire has
    // 0.00127 on either side of its crossing.
    std::vector<Case> cases = {
        {"WithoutCrossingsTheStandardGap", {Level("H0", 0), Level("H1", 0.1)}, 0.003},
        {"LongWiresFarApartTheStandardGap", {Level("H0", 0), Upright("V0", 0.5)}, 0.003},
        {"ParallelWiresAThirdOfTheirSpacing", Bundle(3, 0.0024), 0.0008},
        {"AShortWireItsRoomRoundedDown",
         {Level("H0", 0, 0.5 - 0.00127, 0.5 + 0.00127), Upright("V0", 0.5)},
         0.001},
        {"TightWiresNoLessThanCanBeSeen", Bundle(3, 0.0009), 0.0005},
    };
    // Nine crossings far apart and one pair close together: a pair is a fifth of ten.
    std::vector<Item> few = {Level("H0", 0)};
    for (int i = 0; i < 8; ++i) {
        few.push_back(Upright("V" + std::to_string(i), 0.1 + 0.05 * i));
    }
    few.push_back(Upright("V8", 0.9));
    few.push_back(Upright("V9", 0.9015));
    // `few` is copied here, so this case keeps ten crossings when V10 joins the list for the next.
    // There, three of eleven lie 0.0015 from a neighbour, and a third of that is 0.0005.
    cases.push_back({"AFewTightCrossingsLeaveTheSizeToTheRest", few, 0.003});
    few.push_back(Upright("V10", 0.903));
    cases.push_back({"AFifthOfTheCrossingsSetTheSize", std::move(few), 0.0005});
    return cases;
}

class FittingGapCases : public ::testing::TestWithParam<Case> {};

TEST_P(FittingGapCases, ChoosesTheHalfWidthFromTheDrawing) {
    host::EngineDrawing engine(DrawingOf(GetParam().items), {});
    EXPECT_NEAR(FittingHalfGap(*engine.Sheet()), GetParam().half, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(SmallDrawings, FittingGapCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::batch
