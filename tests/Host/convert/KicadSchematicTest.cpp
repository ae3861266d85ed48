/*
 * Checks how KiCad wires become connectors, what the converter refuses, and that its result can be
 * written and read back. Shared sheets are compared with drawings converted independently, and a
 * small sheet of joints covers the rules for chaining wires one by one. Since two correct
 * conversions may list objects in another order or draw them the other way, the helpers first
 * bring segments and polylines into a common form and sort them. Refusals are checked by a part of
 * the error message, including the file name and line where these matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Host/convert/ConvertError.h"
#include "Host/convert/KicadSchematic.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

// A segment with its ends in order, on a grid of a nanometre.
using Segment = std::array<long long, 4>;

// Breaks the objects of one kind into single segments, so two drawings compare equal whatever the
// order, the direction or the chaining of their lines.
std::vector<Segment> SegmentsOf(const Drawing& drawing, ObjectKind kind) {
    // Rounding to whole nanometres removes floating-point noise, which lets segments be compared
    // exactly and sorted.
    const auto nm = [](double metres) { return std::llround(metres * 1e9); };
    std::vector<Segment> segments;
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind != kind) {
            continue;
        }
        // Pairs each point with the one before it; an object with fewer than two points yields
        // nothing.
        for (std::size_t i = 1; i < item.points.size(); ++i) {
            Segment a{nm(item.points[i - 1].x), nm(item.points[i - 1].y), nm(item.points[i].x),
                      nm(item.points[i].y)};
            const Segment b{a[2], a[3], a[0], a[1]};
            // Keeps the smaller of the two directions: a line from (10, 0) to (0, 0) is stored as
            // 0, 0, 10, 0, just like its reverse.
            segments.push_back(std::min(a, b));
        }
    }
    std::sort(segments.begin(), segments.end());
    return segments;
}

// Counts objects rather than segments, which is what shows a difference in chaining that
// SegmentsOf hides.
std::size_t CountOf(const Drawing& drawing, ObjectKind kind) {
    return std::count_if(drawing.objects.begin(), drawing.objects.end(),
                         [&](const DrawingItem& item) { return item.kind == kind; });
}

TEST(KicadSchematic, TheSharedSchematicsGiveTheWiresOfTheirIndependentConversions) {
    const std::pair<const char*, const char*> cases[] = {
        {"sources/muxdata.kicad_sch", "kicad_video_muxdata.json"},
        {"sources/interf_u.kicad_sch", "kicad_interf_u.json"},
    };
    for (const auto& [source, converted] : cases) {
        SCOPED_TRACE(source);
        const std::string folder = MORVANE_DRAWINGS_DIR "/";
        const Drawing ours = ReadKicadSchematic(test::ReadFile(folder + source), folder + source);
        const Drawing theirs = LoadDrawing(folder + converted);
        const std::vector<Segment> wires = SegmentsOf(ours, ObjectKind::Connector);
        // Without this, two drawings with no wires at all would agree and the comparison would
        // prove nothing.
        ASSERT_FALSE(wires.empty());
        EXPECT_EQ(wires, SegmentsOf(theirs, ObjectKind::Connector));
        EXPECT_EQ(SegmentsOf(ours, ObjectKind::Line), SegmentsOf(theirs, ObjectKind::Line));
        EXPECT_EQ(CountOf(ours, ObjectKind::Connector), CountOf(theirs, ObjectKind::Connector))
            << "the same chaining of wires";
        // For the remaining objects, mostly symbol graphics, the number is compared but not the
        // shape.
        EXPECT_EQ(CountOf(ours, ObjectKind::Other), CountOf(theirs, ObjectKind::Other));
    }
}

// Sheet coordinates in millimetres, y down.
const char* const kJoints = R"((kicad_sch (version 20211123) (generator eeschema)
  (lib_symbols
    (symbol "t:R"
      (symbol "R_0_1" (rectangle (start -1 2) (end 1 -2)))
      (symbol "R_1_1" (pin passive line (at 0 3.81 270) (length 1.81)
        (name "~" (effects (font (size 1.27 1.27)))))))
    (symbol "t:H"
      (symbol "H_1_1" (pin passive line (at 3.81 0 180) (length 1.81) hide))))
  (junction (at 40 0) (diameter 0) (color 0 0 0 0))
  (bus_entry (at 100 0) (size 2.54 2.54))
  (wire (pts (xy 0 0) (xy 10 0)))
  (wire (pts (xy 10 0) (xy 20 0)))
  (wire (pts (xy 10 0) (xy 10 10)))
  (wire (pts (xy 30 0) (xy 40 0)))
  (wire (pts (xy 40 0) (xy 50 0)))
  (wire (pts (xy 60 -10) (xy 60 0)))
  (wire (pts (xy 60 0) (xy 60 10)))
  (wire (pts (xy 55 0) (xy 65 0)))
  (wire (pts (xy 70 0) (xy 80 0)))
  (wire (pts (xy 80 0) (xy 90 0)))
  (wire (pts (xy 95 0) (xy 100 0)))
  (wire (pts (xy 100 0) (xy 105 0)))
  (wire (pts (xy 110 0) (xy 120 0)))
  (wire (pts (xy 120 0) (xy 130 0)))
  (wire (pts (xy 135 0) (xy 140 0)))
  (wire (pts (xy 140 0) (xy 145 0)))
  (wire (pts (xy 0 20) (xy 10 20)))
  (wire (pts (xy 10 20) (xy 10 30)))
  (wire (pts (xy 20 20) (xy 30 20)))
  (wire (pts (xy 40 20) (xy 30 20)))
  (text "not kept" (at 0 50 0))
  (label "N1" (at 10 20 0))
  (symbol (lib_id "t:R") (at 80 3.81 0) (unit 1))
  (symbol (lib_id "t:R") (at 123.81 0 90) (unit 1))
  (symbol (lib_id "t:H") (at 143.81 0 0) (mirror y) (unit 1))
))";

// Each polyline as sheet millimetres, y down, in the direction that sorts first.
std::vector<std::vector<std::pair<double, double>>> ConnectorsOf(const Drawing& drawing) {
    // Unlike SegmentsOf, this keeps each polyline whole, since the test is about where a chain
    // ends.
    std::vector<std::vector<std::pair<double, double>>> connectors;
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind != ObjectKind::Connector) {
            continue;
        }
        std::vector<std::pair<double, double>> points;
        for (const Point& point : item.points) {
            // Metres are rounded to a micrometre and given in millimetres: 0.01 becomes 10000 and
            // then 10. The sign of y is turned back so that the results read like the sheet.
            points.emplace_back(std::round(point.x * 1e6) / 1e3, std::round(-point.y * 1e6) / 1e3);
        }
        auto reversed = points;
        std::reverse(reversed.begin(), reversed.end());
        // A chain may be walked from either end, so the direction that sorts first stands for
        // both.
        connectors.push_back(std::min(points, reversed));
    }
    std::sort(connectors.begin(), connectors.end());
    return connectors;
}

TEST(KicadSchematic, WiresChainOnlyWhereTwoEndsMeetAndNothingElseIsThere) {
    const Drawing drawing = ReadKicadSchematic(kJoints, "joints.kicad_sch");
    using Line = std::vector<std::pair<double, double>>;
    // The pins land on the joints by calculation. The first t:R is at (80, 3.81) with its pin 3.81
    // above, so at (80, 0). The second, turned a quarter, carries its pin 3.81 to the left of
    // 123.81, to x 120. The mirrored t:H does the same from 143.81 to 140, and its pin is hidden,
    // so a hidden pin still ends a chain. The label at (10, 20) does not: that joint is chained.
    std::vector<Line> expected = {
        // A T-joint: three ends meet.
        {{0, 0}, {10, 0}},
        {{10, 0}, {20, 0}},
        {{10, 0}, {10, 10}},
        // A junction on the joint.
        {{30, 0}, {40, 0}},
        {{40, 0}, {50, 0}},
        // A third wire passes through the joint.
        {{60, -10}, {60, 0}},
        {{60, 0}, {60, 10}},
        {{55, 0}, {65, 0}},
        // A pin there, of a symbol as placed, turned a quarter, and mirrored.
        {{70, 0}, {80, 0}},
        {{80, 0}, {90, 0}},
        {{110, 0}, {120, 0}},
        {{120, 0}, {130, 0}},
        {{135, 0}, {140, 0}},
        {{140, 0}, {145, 0}},
        // A bus entry's end.
        {{95, 0}, {100, 0}},
        {{100, 0}, {105, 0}},
        // Plain joints, the second between wires drawn toward each other.
        {{0, 20}, {10, 20}, {10, 30}},
        {{20, 20}, {30, 20}, {40, 20}}};
    // ConnectorsOf returns its list sorted, so the table, grouped by rule above, must be sorted in
    // the same way.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ConnectorsOf(drawing), expected);

    ASSERT_EQ(CountOf(drawing, ObjectKind::Line), 1u) << "the bus entry";
    const auto line =
        std::find_if(drawing.objects.begin(), drawing.objects.end(),
                     [](const DrawingItem& item) { return item.kind == ObjectKind::Line; });
    ASSERT_EQ(line->points.size(), 2u);
    // The entry starts at (100, 0) and its size is added to that, giving (102.54, 2.54) on the
    // sheet.
    EXPECT_DOUBLE_EQ(line->points[1].x, 0.10254);
    EXPECT_DOUBLE_EQ(line->points[1].y, -0.00254);
    // Two bodies and their two visible pins; the hidden pin is left out.
    EXPECT_EQ(CountOf(drawing, ObjectKind::Other), 4u);
    // Fixes the unit that all the scaling in these checks takes for granted.
    EXPECT_EQ(drawing.units, "m");
}

// A symbol of `circles` circles (25 points each, as read), placed `placed` times.
std::string ManyCircles(int circles, int placed) {
    // Builds a short text that unfolds into a huge drawing, to reach the limits on points and on
    // placed copies without a large file.
    std::string text = "(kicad_sch (version 20211123)\n(lib_symbols (symbol \"x:Rings\"\n";
    text += "(symbol \"Rings_0_1\"\n";
    for (int k = 0; k < circles; ++k) {
        text += "(circle (center " + std::to_string(k) + " 0) (radius 0.4))\n";
    }
    // Closes the inner symbol, the outer one and lib_symbols, so that the placements below belong
    // to the sheet itself.
    text += ")))\n";
    for (int k = 0; k < placed; ++k) {
        text += "(symbol (lib_id \"x:Rings\") (at 0 " + std::to_string(k) + " 0))\n";
    }
    return text + ")\n";
}

TEST(KicadSchematic, RefusesWhatIsNoSchematicWithTheFileAndTheLine) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "joints.kicad_sch:1: expected an S-expression"},
        {"(kicad_pcb (version 1))", "expected a KiCad schematic"},
        {"(kicad_sch (version 20211123)\n  (wire (pts (xy 0 0) (xy 1", "joints.kicad_sch:2:"},
        {"(kicad_sch (version 20211123)\n  (wire (pts (xy 0 zero) (xy 1 1))))",
         "joints.kicad_sch:2: (xy): \"zero\" is not a number"},
        {"(kicad_sch (version 20211123)\n  (wire (pts (xy 0 0))))", "fewer than two points"},
        {"(kicad_sch (version 20211123) (symbol (lib_id \"x:Y\") (at 0 0 0)))",
         "\"x:Y\", which lib_symbols lacks"},
        {"(kicad_sch (version 20211123) (text \"only\" (at 0 0 0)))", "nothing to draw"},
        {"(kicad_sch (version 20211123)\n  (bus (pts (xy 1e305 0) (xy 0 0))))",
         "joints.kicad_sch:2: L1: a coordinate is not a finite number"},
        {"(kicad_sch (version 20211123)\n  (bus (pts (xy 0 1e12) (xy 0 0)))\n"
         "  (bus (pts (xy 0 -1.0001e12) (xy 0 0))))",
         "joints.kicad_sch:3: L2: a coordinate is not a finite number, or lies beyond the 1e9 m"},
        // What is shown is bounded as the reader of a drawing bounds it, in its words.
        {"(kicad_sch (version 20211123) (wire (pts (xy 0 0) (xy 1 0)))\n"
         "  (text \"big\" (at 0 0 0) (effects (font (size 2e12 2e12)))))",
         "joints.kicad_sch: annotations[0]: field \"height\": measures 2e+09 m, beyond the 1e9 m "
         "a drawing may reach"},
        {"(kicad_sch (version 20211123) (paper \"User\" 3e12 100)\n"
         "  (wire (pts (xy 0 0) (xy 1 0))))",
         "joints.kicad_sch: drawing: field \"sheet.size\": measures 3e+09 m"},
        {ManyCircles(500, 1000),
         "joints.kicad_sch: would make 12500000 points, more than the 10000000"},
        {ManyCircles(1, 1000001), "would place 1000001 copies of blocks or symbols"},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(text);
        try {
            ReadKicadSchematic(text, "joints.kicad_sch");
            // Reached when nothing is thrown. GoogleTest's FAIL records the failure and returns,
            // so the handler below does not see it.
            FAIL() << "accepted";
        } catch (const ConvertError& error) {
            // The full message is printed on a mismatch, as the search alone would not show what
            // was said instead.
            EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
        }
    }
}

// Written back as a drawing file, every object must be readable again.
TEST(KicadSchematic, KeepsOnlyWhatADrawingFileCanHold) {
    const Drawing drawing = ReadKicadSchematic(R"((kicad_sch (version 20211123)
  (wire (pts (xy 0 0) (xy 10 0)))
  (wire (pts (xy 5 5) (xy 5 5)))
  (polyline (pts (xy 0 20) (xy 10 20) (xy 10 30)))
))",
                                               "drawn.kicad_sch");
    // One wire and two segments of the polyline: the second wire starts and ends at (5, 5) and is
    // dropped.
    ASSERT_EQ(drawing.objects.size(), 3u) << "a wire of no length draws nothing";
    // With no uuid in the file, the id is made from a letter for the kind and a running number.
    EXPECT_EQ(drawing.objects[0].id, "W1");
    // A line has two points: a polyline is a line per segment.
    EXPECT_EQ(drawing.objects[1].points, (std::vector<Point>{{0, -0.02}, {0.01, -0.02}}));
    // Starts where the segment before it ends, so the corner at (10, 20) is stored in both lines.
    EXPECT_EQ(drawing.objects[2].points, (std::vector<Point>{{0.01, -0.02}, {0.01, -0.03}}));
    // The reader checks the format's rules, so this catches an object the converter makes but a
    // drawing file may not hold, as well as a value that changes on the way.
    EXPECT_EQ(ParseDrawing(DrawingText(drawing), "back.json"), drawing);
}

}  // namespace
}  // namespace morvane::host
