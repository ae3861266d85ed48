/*
 * These tests cover the two lower layers of DXF editing without running the host program: the
 * geometry of a path and the reading of a DXF as group pairs. A place on a path is one number, the
 * index of the segment plus the fraction along it, so 1.5 is halfway along the second segment.
 * CutPath takes spans of such places away and Locate finds the place nearest a point. The reader
 * tests check that a group keeps its exact text and spelling, and that bad input is refused with
 * the file's name and a reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Host/convert/ConvertError.h"
#include "Host/convert/DxfPairs.h"
#include "Host/convert/DxfPath.h"

namespace morvane::host {
namespace {

DxfPath Open(std::vector<PathVertex> vertices) {
    return DxfPath{std::move(vertices), false};
}

// The vertices of each piece as (x, y, bulge), rounded to 1e-9.
std::vector<std::vector<std::vector<double>>> Shapes(const std::vector<DxfPath>& pieces) {
    // Nested vectors compare with == and are printed by GoogleTest when they differ. The third
    // number of a PathVertex is left out, so these cases do not check it.
    std::vector<std::vector<std::vector<double>>> shapes;
    for (const DxfPath& piece : pieces) {
        auto& shape = shapes.emplace_back();
        for (const PathVertex& v : piece.vertices) {
            const auto round = [](double n) { return std::round(n * 1e9) / 1e9; };
            shape.push_back({round(v.at.x), round(v.at.y), round(v.bulge)});
        }
    }
    return shapes;
}

// `spans` are pairs of places on `path`, and `pieces` is written in the form Shapes returns. The
// name serves as failure text and, after some replacing, as the name of the test.
struct CutCase {
    const char* name;
    DxfPath path;
    std::vector<PlaceSpan> spans;
    std::vector<std::vector<std::vector<double>>> pieces;
};

class DxfPathCut : public ::testing::TestWithParam<CutCase> {};

// A half circle from (1, 0) to (-1, 0) counter-clockwise: bulge tan(45 degrees) = 1.
const DxfPath kHalfCircle = Open({{{1, 0}, 1.0, 0}, {{-1, 0}, 0.0, 1}});
// A bulge is the tangent of a quarter of the arc's angle: for 90 degrees tan(22.5 degrees), about
// 0.414213562. It is rounded exactly as Shapes rounds, since the comparison is for equal doubles.
const double kQuarterBulge = std::round(std::tan(std::atan(1.0) / 2) * 1e9) / 1e9;

// A bulge belongs to the vertex that starts its segment, so the last vertex of a piece expects 0
// even where an arc was cut.
TEST_P(DxfPathCut, LeavesThePiecesOutsideTheSpans) {
    const CutCase& c = GetParam();
    EXPECT_EQ(Shapes(CutPath(c.path, c.spans, 1e-9)), c.pieces) << c.name;
}

// Spans are put in order and merged first: 0.5 to 0.3 and 0.4 to 0.6 make one gap from 0.3 to 0.6,
// so x = 3 to 6 goes. A span of no width still splits the path. On the closed path 1.4 and 1.6 lie
// at (10, 4) and (10, 6), and the single piece runs from the second round through (0, 0) to the
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DxfPathCut,
    ::testing::Values(
        CutCase{"a line cut in its middle",
                Open({{{0, 0}, 0, 0}, {{10, 0}, 0, 1}}),
                {{0.4, 0.6}},
                {{{0, 0, 0}, {4, 0, 0}}, {{6, 0, 0}, {10, 0, 0}}}},
        CutCase{"spans given backwards and overlapping are one gap",
                Open({{{0, 0}, 0, 0}, {{10, 0}, 0, 1}}),
                {{0.5, 0.3}, {0.4, 0.6}},
                {{{0, 0, 0}, {3, 0, 0}}, {{6, 0, 0}, {10, 0, 0}}}},
        CutCase{"a gap at an end leaves one piece",
                Open({{{0, 0}, 0, 0}, {{10, 0}, 0, 1}}),
                {{0.8, 1.0}},
                {{{0, 0, 0}, {8, 0, 0}}}},
        CutCase{"a gap over a corner keeps the vertices either side",
                Open({{{0, 0}, 0, 0}, {{10, 0}, 0, 1}, {{10, 10}, 0, 2}, {{20, 10}, 0, 3}}),
                {{0.8, 1.2}},
                {{{0, 0, 0}, {8, 0, 0}}, {{10, 2, 0}, {10, 10, 0}, {20, 10, 0}}}},
        CutCase{"an arc cut in its middle keeps its circle: a quarter's bulge each",
                kHalfCircle,
                {{0.5, 0.5}},
                {{{1, 0, kQuarterBulge}, {0, 1, 0}}, {{0, 1, kQuarterBulge}, {-1, 0, 0}}}},
        CutCase{"a closed path cut once runs over its start",
                DxfPath{{{{0, 0}, 0, 0}, {{10, 0}, 0, 1}, {{10, 10}, 0, 2}}, true},
                {{1.4, 1.6}},
                {{{10, 6, 0}, {10, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 4, 0}}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            // GoogleTest accepts only letters, digits and underscores in these names, and they
            // must stay unique after the replacing. The cast keeps isalnum within the values it is
            // defined for.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(DxfPathLocate, FindsThePlaceNearestAPointOnLinesAndArcs) {
    // On lines the point is projected and held to the segment: (11, 5) falls on (10, 5), halfway
    // along the second, and (-3, 0) stays at the start.
    const DxfPath corner = Open({{{0, 0}, 0, 0}, {{10, 0}, 0, 1}, {{10, 10}, 0, 2}});
    EXPECT_DOUBLE_EQ(corner.Locate({5, 1}), 0.5);
    EXPECT_DOUBLE_EQ(corner.Locate({11, 5}), 1.5);
    EXPECT_DOUBLE_EQ(corner.Locate({-3, 0}), 0.0);
    EXPECT_NEAR(kHalfCircle.Locate({0, 2}), 0.5, 1e-12);
    // Below the half circle: the nearer of its ends.
    EXPECT_NEAR(kHalfCircle.Locate({0.9, -0.5}), 0.0, 1e-12);
    EXPECT_NEAR(kHalfCircle.Locate({-0.9, -0.5}), 1.0, 1e-12);
}

TEST(DxfPairsRead, KeepsEachGroupWithItsPlaceAndSpelling) {
    const std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const DxfPairs read = ReadDxfPairs(text, "a.dxf");
    ASSERT_EQ(read.pairs.size(), 4u);
    EXPECT_EQ(read.pairs[1].code, 2);
    EXPECT_EQ(read.pairs[1].value, "ENTITIES");
    // The second index is exclusive, so 1 and 2 give one group, with its padding and line ends as
    // they stand in the text.
    EXPECT_EQ(read.Text(text, 1, 2), "  2\r\nENTITIES\r\n");
    // A new group copies the file's habits, here codes padded to three characters and CRLF, so
    // that added groups look like those around them.
    EXPECT_EQ(read.Spell(8, "WIRES"), "  8\r\nWIRES\r\n");
    // A comment before the first section says nothing of how codes are spelt.
    EXPECT_EQ(ReadDxfPairs("999\nby hand\n0\nEOF\n", "b.dxf").Spell(8, "A"), "8\nA\n");
    EXPECT_EQ(ReadDxfPairs("999\nby hand\n  0\nEOF\n", "b.dxf").Spell(8, "A"), "  8\nA\n");
}

TEST(DxfPairsRead, RefusesWhatIsNoAsciiDxfWithTheReason) {
    // The binary case gives its length, 22, because its text ends in a NUL at which a plain C
    // string would stop. The last case breaks off between a code and its value.
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "a binary DXF"},
        {"0\nSECTION\nX\nHEADER\n0\nEOF\n", "\"X\" is not a group code"},
        {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", "ends before its closing EOF"},
        {"0\nSECTION\n2", "ends before its closing EOF"},
    };
    for (const auto& c : cases) {
        try {
            ReadDxfPairs(c.text, "plan.dxf");
            // Reached only when nothing was thrown; without it an accepted file would pass
            // unnoticed.
            ADD_FAILURE() << c.says;
        } catch (const ConvertError& error) {
            EXPECT_NE(std::string(error.what()).find("plan.dxf"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace morvane::host
