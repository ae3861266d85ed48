/*
 * Imports DXF files written by ezdxf through the same entry point for all formats and checks the
 * objects that result: their points in metres, kind, layer and number. It goes from single
 * entities to blocks within blocks, then to units, layer patterns, and what is dropped or refused.
 * Each test writes a script, imports the file it leaves and looks objects up by their first point,
 * so in one drawing those starting points have to be told apart or expected together. Coordinates
 * are small round numbers that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "Host/convert/ConvertError.h"
#include "Host/convert/DrawingImport.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"

namespace morvane::host {
namespace {

using testing::EzdxfOut;
using testing::RunEzdxf;

class DxfImport : public ::testing::Test {
  protected:
    // Writes and imports in one step. Each call in a test overwrites the file of the one before,
    // so the loops over cases can reuse the folder. Errors of the import are not caught here; the
    // test of refusals relies on getting them.
    ImportedDrawing Import(const std::string& script, const DxfImportOptions& options = {}) {
        EXPECT_EQ(RunEzdxf(m_folder, script), 0) << script;
        return ImportDrawing(EzdxfOut(m_folder), options);
    }

    test::TempFolder m_folder;
};

// The objects whose first point is (x, y) in metres.
std::vector<const DrawingItem*> StartingAt(const Drawing& drawing, double x, double y) {
    // The pointers go into the drawing passed in, so callers keep that drawing in a variable for
    // as long as they use them.
    std::vector<const DrawingItem*> found;
    for (const DrawingItem& item : drawing.objects) {
        // The check for no points has to come first, as taking the front of an empty list is
        // undefined.
        if (!item.points.empty() && std::abs(item.points.front().x - x) < 1e-9 &&
            std::abs(item.points.front().y - y) < 1e-9) {
            found.push_back(&item);
        }
    }
    return found;
}

// The sizes are asserted before the loop so that it cannot run past the shorter list. A fatal
// failure leaves this function only, and the calling test goes on.
void ExpectPoints(const DrawingItem& item, const std::vector<Point>& points) {
    ASSERT_EQ(item.points.size(), points.size()) << item.id;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(item.points[i].x, points[i].x, 1e-9) << item.id << " point " << i;
        EXPECT_NEAR(item.points[i].y, points[i].y, 1e-9) << item.id << " point " << i;
    }
}

// Takes the one object a search should have found. When there is none, it fails the test and hands
// out an empty object that lives as long as the program, so the reference stays valid.
const DrawingItem& Only(const std::vector<const DrawingItem*>& items) {
    EXPECT_EQ(items.size(), 1u);
    static const DrawingItem none;
    return items.empty() ? none : *items.front();
}

TEST_F(DxfImport, EveryEntityKindInMillimetresBecomesObjectsInMetres) {
    // The two lists of patterns are for connector layers and for line layers, in that order; a
    // layer in neither gives an object of the kind Other.
    const ImportedDrawing imported = Import(R"(
doc = ezdxf.new('R2018', setup=False)
doc.header['$INSUNITS'] = 4
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={'layer': 'Wires'})
msp.add_lwpolyline([(0, 10), (50, 10), (50, 60)], dxfattribs={'layer': 'conn-a'})
msp.add_lwpolyline([(0, 200, 1), (10, 200, 0)], format='xyb', dxfattribs={'layer': 'Outline'})
msp.add_lwpolyline([(20, 200), (30, 200), (30, 210)], close=True)
msp.add_polyline2d([(0, 300), (10, 300), (10, 310)], dxfattribs={'layer': 'Bus-1'})
msp.add_arc((0, 400), 10, 0, 90, dxfattribs={'layer': 'conn-b'})
msp.add_circle((100, 400), 5, dxfattribs={'layer': 'conn-b'})
msp.add_arc((6, 500), 1, 0, 90, dxfattribs={'layer': 'conn-b', 'extrusion': (0, 0, -1)})
msp.add_text('kept as a text')
msp.add_point((5, 5))
doc.saveas(out)
)",
                                            DxfImportOptions{{"*WIRE*", "*CONN*"}, {"bus*"}});
    const Drawing& drawing = imported.drawing;
    EXPECT_EQ(drawing.units, "m");
    EXPECT_EQ(imported.leftOut, std::vector<std::string>{"1 POINT"});
    ASSERT_EQ(drawing.annotations.size(), 1u);
    EXPECT_EQ(drawing.annotations[0].text, "kept as a text");
    // The nine are the line, three lightweight polylines, two lines from the polyline on the bus
    // layer, two arcs and a circle.
    ASSERT_EQ(drawing.objects.size(), 9u);

    const DrawingItem& line = Only(StartingAt(drawing, 0, 0));
    EXPECT_EQ(line.kind, ObjectKind::Connector);
    EXPECT_EQ(line.layer, "Wires");
    ExpectPoints(line, {{0, 0}, {0.1, 0}});
    const DrawingItem& polyline = Only(StartingAt(drawing, 0, 0.01));
    EXPECT_EQ(polyline.kind, ObjectKind::Connector) << "layer patterns match in any case";
    ExpectPoints(polyline, {{0, 0.01}, {0.05, 0.01}, {0.05, 0.06}});

    // A bulge of 1 is a half circle, counter-clockwise: below the chord.
    const DrawingItem& bulged = Only(StartingAt(drawing, 0, 0.2));
    EXPECT_EQ(bulged.kind, ObjectKind::Other);
    EXPECT_EQ(bulged.points.size(), 33u) << "half of 64 sides";
    for (const Point& point : bulged.points) {
        // The chord from (0, 200) to (10, 200) mm is the diameter, so every point lies 5 mm from
        // (5, 200).
        EXPECT_NEAR(std::hypot(point.x - 0.005, point.y - 0.2), 0.005, 1e-12);
        EXPECT_LE(point.y, 0.2 + 1e-12);
    }
    EXPECT_NEAR(bulged.points.back().x, 0.01, 1e-12);
    // A closed polyline gets its first point again at the end: three vertices give four points.
    ExpectPoints(Only(StartingAt(drawing, 0.02, 0.2)),
                 {{0.02, 0.2}, {0.03, 0.2}, {0.03, 0.21}, {0.02, 0.2}});

    // A line has two points: a polyline on a line layer is a line per segment.
    const DrawingItem& bus = Only(StartingAt(drawing, 0, 0.3));
    EXPECT_EQ(bus.kind, ObjectKind::Line);
    ExpectPoints(bus, {{0, 0.3}, {0.01, 0.3}});
    const DrawingItem& busEnd = Only(StartingAt(drawing, 0.01, 0.3));
    EXPECT_EQ(busEnd.kind, ObjectKind::Line);
    ExpectPoints(busEnd, {{0.01, 0.3}, {0.01, 0.31}});

    const DrawingItem& arc = Only(StartingAt(drawing, 0.01, 0.4));
    // The arc starts at angle zero, (10, 400) mm, and 16 of the 64 sides bring it to (0, 410) mm.
    EXPECT_EQ(arc.points.size(), 17u) << "a quarter of 64 sides";
    EXPECT_NEAR(arc.points.back().x, 0.0, 1e-12);
    EXPECT_NEAR(arc.points.back().y, 0.41, 1e-12);
    const DrawingItem& circle = Only(StartingAt(drawing, 0.105, 0.4));
    // Closed as well, so 64 sides have 65 points. Index 16 is a quarter of the way round, straight
    // above the centre: (100, 405) mm.
    EXPECT_EQ(circle.points.size(), 65u);
    EXPECT_NEAR(circle.points[16].x, 0.1, 1e-12);
    EXPECT_NEAR(circle.points[16].y, 0.405, 1e-12);
    // Seen from below, the arc's own x runs the other way.
    const DrawingItem& below = Only(StartingAt(drawing, -0.007, 0.5));
    EXPECT_NEAR(below.points.back().x, -0.006, 1e-12);
    EXPECT_NEAR(below.points.back().y, 0.501, 1e-12);
}

TEST_F(DxfImport, BlocksArePlacedByTheirInsertsTurnedScaledMirroredAndNested) {
    const Drawing drawing = Import(R"(
doc = ezdxf.new('R2010', setup=False)
doc.header['$INSUNITS'] = 6
sym = doc.blocks.new(name='SYM', base_point=(1, 1))
sym.add_line((1, 1), (3, 1))
sym.add_line((1, 1), (1, 2), dxfattribs={'layer': 'wire-in-block'})
outer = doc.blocks.new(name='OUTER')
outer.add_blockref('SYM', (10, 0))
msp = doc.modelspace()
msp.add_blockref('SYM', (200, 0), dxfattribs={'layer': 'Symbols', 'rotation': 90, 'xscale': 2, 'yscale': 3})
msp.add_blockref('SYM', (300, 0), dxfattribs={'xscale': -1})
msp.add_blockref('OUTER', (400, 0), dxfattribs={'rotation': 180, 'layer': 'Nested'})
doc.saveas(out)
)")
                                .drawing;
    // Three inserts in the model space, each ending in the two lines of SYM.
    ASSERT_EQ(drawing.objects.size(), 6u);
    // Turned a quarter: the block's x runs up, scaled by 2, and its y runs left, by 3.
    const auto turned = StartingAt(drawing, 200, 0);
    // The order is base point off, scale, turn, then move. The end (3, 1) less the base (1, 1) is
    // (2, 0), scaled (4, 0), turned (0, 4), and lands at (200, 4). The end (1, 2) goes by (0, 1),
    // (0, 3) and (-3, 0) to (197, 0). Turning before scaling would swap the two factors.
    ASSERT_EQ(turned.size(), 2u);
    for (const DrawingItem* item : turned) {
        if (item->layer == "Symbols") {
            EXPECT_EQ(item->kind, ObjectKind::Other) << "layer 0 takes the insert's layer";
            ExpectPoints(*item, {{200, 0}, {200, 4}});
        } else {
            EXPECT_EQ(item->layer, "wire-in-block");
            EXPECT_EQ(item->kind, ObjectKind::Connector);
            ExpectPoints(*item, {{200, 0}, {197, 0}});
        }
    }
    const auto mirrored = StartingAt(drawing, 300, 0);
    ASSERT_EQ(mirrored.size(), 2u);
    // A scale of -1 in x turns the line of length 2 to the left, from 300 to 298.
    EXPECT_TRUE(std::any_of(mirrored.begin(), mirrored.end(), [](const DrawingItem* item) {
        return std::abs(item->points.back().x - 298) < 1e-9 &&
               std::abs(item->points.back().y) < 1e-9;
    }));
    // Inside OUTER the symbol begins at (10, 0), and half a turn about the insert brings that to
    // 400 - 10 = 390. The line on layer 0 takes its layer through both inserts, from the outermost
    // one.
    const auto nested = StartingAt(drawing, 390, 0);
    ASSERT_EQ(nested.size(), 2u);
    for (const DrawingItem* item : nested) {
        const Point end = item->layer == "Nested" ? Point{388, 0} : Point{390, -1};
        ExpectPoints(*item, {{390, 0}, end});
    }
}

TEST_F(DxfImport, UnitsComeFromTheHeaderOrFromTheOption) {
    // Each row has the header's unit, the unit in the options and the metres expected. Where the
    // header names a unit, the option differs from it and must lose; the option counts only where
    // the header says 0, no unit.
    const std::tuple<int, const char*, double> cases[] = {
        {1, "mm", 0.0254}, {2, "mm", 0.3048}, {4, "m", 0.001},  {5, "mm", 0.01},
        {6, "mm", 1.0},    {0, "in", 0.0254}, {0, "mm", 0.001}, {0, "ft", 0.3048},
    };
    for (const auto& [insunits, given, metres] : cases) {
        SCOPED_TRACE(std::to_string(insunits) + " " + given);
        DxfImportOptions options;
        options.units = given;
        const Drawing drawing = Import(
                                    "doc = ezdxf.new('R2000', setup=False)\n"
                                    "doc.header['$INSUNITS'] = " +
                                        std::to_string(insunits) +
                                        "\n"
                                        "doc.modelspace().add_line((0, 0), (7, 0))\n"
                                        "doc.saveas(out)\n",
                                    options)
                                    .drawing;
        ASSERT_EQ(drawing.objects.size(), 1u);
        // The length of 7 is scaled once: in inches, 7 * 0.0254 = 0.1778 m.
        EXPECT_DOUBLE_EQ(drawing.objects[0].points[1].x, 7 * metres);
    }
}

TEST_F(DxfImport, LayerPatternsChooseTheKind) {
    DxfImportOptions options;
    // The patterns given replace the usual ones, so WIRES is Other here. A question mark stands
    // for exactly one character: NET1 fits and net10 does not. Signal fits a pattern in both
    // lists, and the connector list wins.
    options.connectorLayers = {"net?", "SIG*"};
    options.lineLayers = {"bus*", "signal"};
    const Drawing drawing = Import(R"(
doc = ezdxf.new('R12')
msp = doc.modelspace()
for i, layer in enumerate(['NET1', 'Bus-A', 'net10', 'Signal', 'WIRES']):
    msp.add_line((i, 0), (i, 1), dxfattribs={'layer': layer})
doc.saveas(out)
)",
                                   options)
                                .drawing;
    ASSERT_EQ(drawing.objects.size(), 5u);
    const ObjectKind expected[] = {ObjectKind::Connector, ObjectKind::Line, ObjectKind::Other,
                                   ObjectKind::Connector, ObjectKind::Other};
    for (int i = 0; i < 5; ++i) {
        // The lines are told apart by their starting x, one unit each. This file names no unit,
        // and millimetres are assumed.
        const DrawingItem& item = Only(StartingAt(drawing, i * 0.001, 0));
        EXPECT_EQ(item.kind, expected[i]) << item.layer;
    }
}

// Written back as a drawing file, every object must be readable again.
TEST_F(DxfImport, KeepsOnlyWhatADrawingFileCanHold) {
    const Drawing drawing = Import(R"(
doc = ezdxf.new('R12')
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'Wires'})
msp.add_line((5, 5), (5, 5), dxfattribs={'layer': 'Wires'})
msp.add_circle((20, 20), 0)
msp.add_line((0, 1), (10, 1), dxfattribs={'layer': 'B\u00fcro-\u20ac'})
doc.saveas(out)
)")
                                .drawing;
    ASSERT_EQ(drawing.objects.size(), 2u) << "a line and a circle of no length draw nothing";
    EXPECT_EQ(drawing.objects[0].kind, ObjectKind::Connector);
    EXPECT_EQ(drawing.objects[1].kind, ObjectKind::Other);
    EXPECT_EQ(drawing.objects[1].layer, "B\u00fcro-\u20ac") << "R12 writes it in Windows-1252";
    // The drawing is written as text and parsed again, and the result has to be equal as a whole.
    // An object the writer lets through but the parser refuses would fail here.
    EXPECT_EQ(ParseDrawing(DrawingText(drawing), "back.json"), drawing);
}

// A few lines of text must not place objects without end.
TEST_F(DxfImport, RefusesInsertsThatNeverEndOrMultiplyBeyondReason) {
    // Each pair is a script and a piece of the message expected, with the numbers the importer
    // worked out. Copies add up over all levels, 1 + 4 + 16 and so on to 4^19, which is
    // 366503875925. In the last case 40 by 40 copies of 200 circles with 65 points make 20800000
    // points, though the copies, 1600, are well within their own limit.
    const std::pair<const char*, const char*> cases[] = {
        {R"(
doc = ezdxf.new('R12')
loop = doc.blocks.new('LOOP')
loop.add_line((0, 0), (1, 0), dxfattribs={'layer': 'WIRES'})
loop.add_blockref('LOOP', (1, 1))
doc.modelspace().add_blockref('LOOP', (0, 0))
doc.saveas(out)
)",
         "block \"LOOP\" inserts itself"},
        // Twenty blocks, each a 2 by 2 array of the one before: 4^20 lines.
        {R"(
doc = ezdxf.new('R12')
inner = doc.blocks.new('B0')
inner.add_line((0, 0), (1, 0), dxfattribs={'layer': 'WIRES'})
for level in range(1, 20):
    ref = doc.blocks.new('B%d' % level).add_blockref('B%d' % (level - 1), (0, 0))
    ref.dxf.row_count = ref.dxf.column_count = 2
    ref.dxf.row_spacing = ref.dxf.column_spacing = 1
doc.modelspace().add_blockref('B19', (0, 0))
doc.saveas(out)
)",
         "would place 366503875925 copies of blocks or symbols, more than the 1000000"},
        // Few copies, few objects, but every one a circle of 65 points.
        {R"(
doc = ezdxf.new('R12')
ring = doc.blocks.new('RING')
for k in range(200):
    ring.add_circle((k, 0), 0.4)
ref = doc.modelspace().add_blockref('RING', (0, 0))
ref.dxf.row_count = ref.dxf.column_count = 40
ref.dxf.row_spacing = ref.dxf.column_spacing = 300
doc.saveas(out)
)",
         "would make 20800000 points, more than the 10000000 an import may make"},
    };
    for (const auto& [script, says] : cases) {
        SCOPED_TRACE(says);
        try {
            // The refusal has to come from counting ahead: placing the copies of the second case
            // one by one would not end in any useful time. If the import returns at all, the next
            // line fails the test.
            Import(script);
            FAIL() << "accepted";
        } catch (const ConvertError& error) {
            // Only a piece of the message is compared, so what stands around it may change. An
            // exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace morvane::host
