/*
 * Checks which pieces BreakAtGaps leaves of one L-shaped connector, in order from its start and
 * point for point. The cases are rows of a table, each run as a test of its own whose name comes
 * from the row.
 */
#include <gtest/gtest.h>

#include "Host/drawing/BrokenConnector.h"

namespace morvane::host {
namespace {

struct Breaking {
    const char* name;
    Polyline points;
    Gaps gaps;
    std::vector<Polyline> pieces;

    friend void PrintTo(const Breaking& breaking, std::ostream* out) { *out << breaking.name; }
};

class BreakAtGapsCases : public ::testing::TestWithParam<Breaking> {};

TEST_P(BreakAtGapsCases, LeavesThePiecesBetweenTheGaps) {
    EXPECT_EQ(BreakAtGaps(GetParam().points, GetParam().gaps), GetParam().pieces);
}

const Polyline kBend{{0, 0}, {4, 0}, {4, 4}};

// A gap counts by where its ends fall along the path, in either order: (1, 1) to (2, 1), beside
// the connector, still cuts x = 1 to 2. Overlapping gaps act as one, 1 to 2.5 and 2 to 3 removing
// 1 to 3. A gap over the bend takes the corner (4, 0) with it, and one of no length leaves the
// connector whole.
INSTANTIATE_TEST_SUITE_P(
    BrokenConnector, BreakAtGapsCases,
    ::testing::Values(
        Breaking{"NoGap", kBend, {}, {kBend}},
        Breaking{"OneGap", kBend, {{1, 0, 2, 0}}, {{{0, 0}, {1, 0}}, {{2, 0}, {4, 0}, {4, 4}}}},
        Breaking{
            "EndsReversed", kBend, {{2, 0, 1, 0}}, {{{0, 0}, {1, 0}}, {{2, 0}, {4, 0}, {4, 4}}}},
        Breaking{"AcrossTheBend", kBend, {{3, 0, 4, 1}}, {{{0, 0}, {3, 0}}, {{4, 1}, {4, 4}}}},
        Breaking{"AtTheStart", kBend, {{0, 0, 1, 0}}, {{{1, 0}, {4, 0}, {4, 4}}}},
        Breaking{"BesideTheConnector",
                 kBend,
                 {{1, 1, 2, 1}},
                 {{{0, 0}, {1, 0}}, {{2, 0}, {4, 0}, {4, 4}}}},
        Breaking{"Overlapping",
                 kBend,
                 {{1, 0, 2.5, 0}, {2, 0, 3, 0}},
                 {{{0, 0}, {1, 0}}, {{3, 0}, {4, 0}, {4, 4}}}},
        Breaking{"OfNoLength", kBend, {{1, 0, 1, 0}}, {kBend}},
        Breaking{"TheWholeConnector", kBend, {{0, 0, 4, 4}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::host
