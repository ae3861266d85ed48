/*
 * Reads DXF files that ezdxf writes and checks the annotations the reader makes of them: texts,
 * fills, curves, arcs and circles, in metres. The fixture writes one millimetre drawing and reads
 * it in-process before each test, so most tests only look things up in that result by text, kind
 * or fill. The others run the host program on the same file, or have ezdxf write a drawing of
 * their own. Many expectations lean on the drawing order of the script, so entities added to it or
 * moved in it can change which annotation a test finds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Host/convert/DxfImport.h"
#include "HostProgramRun.h"
#include "convert/Ezdxf.h"

namespace morvane::host {
namespace {

// Texts, marks and fills of every kind read, written by an independent writer, in millimetres.
const char* const kScript = R"(
doc = ezdxf.new("R2010")
doc.header["$INSUNITS"] = 4
doc.layers.add("NOTES", color=3)
doc.layers.add("WIRES", color=5)
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "WIRES"})
msp.add_text("PUMP P1", height=2.5, rotation=90,
             dxfattribs={"layer": "NOTES", "insert": (10, 20)})
t = msp.add_text("RIGHT", height=2, dxfattribs={"layer": "NOTES", "color": 1})
t.set_placement((50, 30), align=ezdxf.enums.TextEntityAlignment.MIDDLE_RIGHT)
msp.add_mtext(r"{\fArial|b1;Line one}\PLine \H3;two\~end \S1^2;",
              dxfattribs={"layer": "NOTES", "char_height": 1.8, "insert": (60, 40),
                          "attachment_point": 5, "true_color": 0x123456})
msp.add_ellipse((20, 60), major_axis=(10, 0), ratio=0.5, dxfattribs={"layer": "NOTES"})
msp.add_spline([(0, 80), (10, 90), (20, 80), (30, 90)], dxfattribs={"layer": "NOTES"})
msp.add_open_spline([(40, 80), (50, 90), (60, 80), (70, 90)], degree=3)
msp.add_solid([(70, 70), (80, 70), (70, 80), (80, 80)], dxfattribs={"color": 2})
hatch = msp.add_hatch(color=4)
hatch.paths.add_polyline_path([(90, 10), (99, 10), (99, 19), (90, 19)], is_closed=True)
pattern = msp.add_hatch(color=4)
pattern.set_pattern_fill("ANSI31")
pattern.paths.add_polyline_path([(0, 0), (5, 0), (5, 5)], is_closed=True)
block = doc.blocks.new("TAG")
block.add_circle((0, 0), 2)
block.add_attdef("NAME", (3, 0), dxfattribs={"height": 1.5})
ref = msp.add_blockref("TAG", (40, 100), dxfattribs={"rotation": 90, "layer": "NOTES"})
ref.add_attrib("NAME", "V101", (40, 103), dxfattribs={"height": 1.5})
doc.saveas(out)
)";

// Each test gets a new folder, and with it a newly written file and a new reading. SetUp has to
// write before it reads, since the reader takes the file's bytes and not its path alone. A fatal
// failure there keeps the test body from running, so no body sees an empty reading because the
// script failed.
class DxfAnnotations : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing::RunEzdxf(m_folder, kScript), 0);
        // A test that runs ezdxf again in the same folder writes to this same path. The file is
        // then the newer one, while the reading kept below is still that of the first script.
        m_file = testing::EzdxfOut(m_folder).string();
        m_read = ReadDxf(test::ReadFile(m_file), m_file, DxfImportOptions{});
    }

    // Gives the first text annotation whose whole text equals the one asked for, or null if there
    // is none, so callers assert on it before they look inside. The pointer goes into the
    // fixture's own reading and is good as long as that is left unchanged.
    const Annotation* TextOf(const std::string& text) const {
        const auto& all = m_read.drawing.annotations;
        const auto found = std::find_if(all.begin(), all.end(), [&](const Annotation& a) {
            return a.kind == AnnotationKind::Text && a.text == text;
        });
        return found == all.end() ? nullptr : &*found;
    }

    // Both kind and fill must match. An unfilled polygon, such as the ellipse, is therefore not
    // counted along with the filled shapes.
    std::size_t CountOf(AnnotationKind kind, Fill fill) const {
        const auto& all = m_read.drawing.annotations;
        return std::count_if(all.begin(), all.end(),
                             [&](const Annotation& a) { return a.kind == kind && a.fill == fill; });
    }

    test::TempFolder m_folder;
    std::string m_file;
    DxfImport m_read;
};

TEST_F(DxfAnnotations, TextsComeWithTheirPlaceTurnJustificationLayerAndColour) {
    const Annotation* pump = TextOf("PUMP P1");
    ASSERT_NE(pump, nullptr);
    // The file is in millimetres and the reading in metres: an insert at (10, 20) comes out as
    // (0.010, 0.020) and a height of 2.5 as 0.0025. The rotation turns from degrees to radians, 90
    // becoming half of pi.
    EXPECT_NEAR(pump->at.x, 0.010, 1e-9);
    EXPECT_NEAR(pump->at.y, 0.020, 1e-9);
    EXPECT_NEAR(pump->height, 0.0025, 1e-12);
    EXPECT_NEAR(pump->angle, std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(pump->layer, "NOTES");
    EXPECT_EQ(pump->colour, (Colour{0, 255, 0})) << "by layer: the layer's ACI 3";

    const Annotation* right = TextOf("RIGHT");
    ASSERT_NE(right, nullptr);
    // The place expected is the alignment point, 50 mm, with the justification told beside it. It
    // is not moved to the left end of the text, which would need the width of its letters.
    EXPECT_NEAR(right->at.x, 0.050, 1e-9);
    EXPECT_EQ(right->align, HorizontalAlign::Right);
    EXPECT_EQ(right->valign, VerticalAlign::Centre);
    // The entity's own colour 1, red, wins over the green that its layer would give.
    EXPECT_EQ(right->colour, (Colour{255, 0, 0}));
}

TEST_F(DxfAnnotations, MtextLosesItsCodesAndKeepsItsLineBreaks) {
    // Traced code by code: the braces and the font switch go and leave "Line one", \P becomes the
    // line break, \H3; goes, \~ becomes a plain space, and the stacked \S1^2; is written out as
    // 1/2.
    const Annotation* mtext = TextOf("Line one\nLine two end 1/2");
    // The lambda runs only when the assertion fails, as gtest evaluates the streamed message on
    // that branch alone. It then lists the text of every annotation, which shows how far the codes
    // were taken apart.
    ASSERT_NE(mtext, nullptr) << [&] {
        std::string texts;
        for (const Annotation& a : m_read.drawing.annotations) {
            texts += a.text + "|";
        }
        return texts;
    }();
    // Attachment point 5 is the middle one of the three by three grid, so both directions are
    // centred.
    EXPECT_EQ(mtext->align, HorizontalAlign::Centre);
    EXPECT_EQ(mtext->valign, VerticalAlign::Centre);
    // The height is the entity's own 1.8 mm. The \H3; in the middle of the text changes nothing
    // here, as an annotation has one height for all its text.
    EXPECT_NEAR(mtext->height, 0.0018, 1e-12);
    // A true colour is split into its three bytes, red first, and wins over the layer's colour.
    EXPECT_EQ(mtext->colour, (Colour{0x12, 0x34, 0x56}));
}

TEST_F(DxfAnnotations, AnInsertsAttributeIsShownWhereItStands) {
    const Annotation* name = TextOf("V101");
    ASSERT_NE(name, nullptr);
    // An attribute's place is already given in the drawing's coordinates, so the insert must not
    // be applied to it. Turned a quarter and moved by (40, 100) once more, (40, 103) would land at
    // (-63, 140) mm.
    EXPECT_NEAR(name->at.x, 0.040, 1e-9);
    EXPECT_NEAR(name->at.y, 0.103, 1e-9);
}

TEST_F(DxfAnnotations, CurvesAndFillsBecomeShapesAndPatternsAreCounted) {
    // The ellipse closed, the spline open through its ends.
    const auto& all = m_read.drawing.annotations;
    // Kind and fill are enough to tell the ellipse: the solid and the hatch are polygons too, but
    // carry a fill, and the circle in the block stays a circle under an insert that only turns it.
    const auto ellipse = std::find_if(all.begin(), all.end(), [](const Annotation& a) {
        return a.kind == AnnotationKind::Polygon && a.fill == Fill::None;
    });
    ASSERT_NE(ellipse, all.end());
    for (const Point& p : ellipse->points) {
        // Moves each point to the ellipse's centre and divides by its half axes, 10 mm and 10
        // times 0.5, which is 5 mm. A point on the curve then lies on the unit circle: (30, 60) mm
        // gives u = 1 and v = 0.
        const double u = (p.x - 0.020) / 0.010, v = (p.y - 0.060) / 0.005;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
    }
    // Both splines are polylines, and this finds the one drawn first, given by the four points it
    // runs through. The search for the second starts just after it, so the assertion on the end
    // iterator has to come before that step.
    const auto spline = std::find_if(all.begin(), all.end(), [](const Annotation& a) {
        return a.kind == AnnotationKind::Polyline;
    });
    ASSERT_NE(spline, all.end());
    // More than eight points from four given ones shows that the curve was sampled and not just
    // joined up by straight lines.
    EXPECT_GT(spline->points.size(), 8u);
    EXPECT_NEAR(spline->points.front().x, 0.0, 1e-9);
    EXPECT_NEAR(spline->points.back().x, 0.030, 1e-9);
    EXPECT_NEAR(spline->points.back().y, 0.090, 1e-9);
    // Given by its control points, clamped: from the first to the last, and inside their hull.
    const auto controlled = std::find_if(spline + 1, all.end(), [](const Annotation& a) {
        return a.kind == AnnotationKind::Polyline;
    });
    ASSERT_NE(controlled, all.end());
    EXPECT_NEAR(controlled->points.front().x, 0.040, 1e-9);
    EXPECT_NEAR(controlled->points.back().x, 0.070, 1e-9);
    EXPECT_NEAR(controlled->points.back().y, 0.090, 1e-9);
    // With no negative weights, a spline stays within the hull of its control points, whose
    // heights here run from 80 to 90 mm. The small margin takes up rounding.
    for (const Point& p : controlled->points) {
        EXPECT_GE(p.y, 0.080 - 1e-9);
        EXPECT_LE(p.y, 0.090 + 1e-9);
    }
    // Half the size is the index of the true middle only for an odd number of points. With four
    // control points and degree 3 the curve is one cubic, whose middle is (40 + 3*50 + 3*60 + 70)
    // / 8 = 55 mm across and (80 + 3*90 + 3*80 + 90) / 8 = 85 mm up.
    const Point middle = controlled->points[controlled->points.size() / 2];
    EXPECT_NEAR(middle.x, 0.055, 1e-6) << "symmetric about its middle";
    EXPECT_NEAR(middle.y, 0.085, 1e-6);

    // The patterned hatch must not be among these; it is counted by kind in the list of what was
    // left out.
    EXPECT_EQ(CountOf(AnnotationKind::Polygon, Fill::Outline), 2u) << "the solid and the hatch";
    EXPECT_NE(std::find(m_read.leftOut.begin(), m_read.leftOut.end(), "1 HATCH (pattern)"),
              m_read.leftOut.end());
}

TEST_F(DxfAnnotations, APdfExportHoldsTheTexts) {
    const std::string drawing = (m_folder / "plant.json").string();
    const std::string pdf = (m_folder / "plant.pdf").string();
    // The drawing file is the only link between the two runs: convert writes it and export reads
    // it, so a failure here ends the test.
    ASSERT_EQ(testing::RunHost({"convert", m_file, drawing}, m_folder).status, 0);
    const testing::Outcome exported = testing::RunHost({"export", drawing, pdf}, m_folder);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto words = m_folder / "words.txt";
    // This goes through the shell, hence the quoted paths, and needs pdftotext to be found there.
    // The texts are read back from the finished PDF by a program that knows nothing of the
    // exporter.
    ASSERT_EQ(
        std::system(
            ("pdftotext " + testing::Quoted(pdf) + " " + testing::Quoted(words.string())).c_str()),
        0);
    const std::string found = test::ReadFile(words);
    // Each string is looked for in all of the output, so neither the order of the texts on the
    // page nor the line breaks pdftotext puts in matter.
    for (const char* text : {"PUMP", "RIGHT", "Line one", "V101"}) {
        EXPECT_NE(found.find(text), std::string::npos) << text << " in:\n" << found;
    }
}

// A text's size is bounded as the drawing reader bounds it, once placed: a block's small
// text scaled up by its insert is refused as a large text is, and nothing is written.
TEST_F(DxfAnnotations, ATextPastTheBoundIsRefusedInTheDrawingReadersWords) {
    // The header unit 6 is metres, so the numbers reach the bound unscaled. The first text is too
    // high by itself, at 2e9 m. The second is 1 m high in its block and 3e9 m once the insert has
    // scaled it, so a check made on the block alone would let it through.
    const std::pair<const char*, const char*> cases[] = {
        {"msp.add_text('HUGE', height=2e9, dxfattribs={'insert': (0, 0)})\n",
         "annotations[0]: field \"height\": measures 2e+09 m, beyond the 1e9 m a drawing may "
         "reach"},
        {"block = doc.blocks.new('TAG')\n"
         "block.add_text('SMALL', height=1, dxfattribs={'insert': (0, 0)})\n"
         "msp.add_blockref('TAG', (0, 0), dxfattribs={'xscale': 3e9, 'yscale': 3e9})\n",
         "annotations[0]: field \"height\": measures 3e+09 m"},
    };
    for (const auto& [entities, says] : cases) {
        SCOPED_TRACE(entities);
        // The script is put together around each case, with the entities between the common head
        // and the save. The line on layer 0 becomes an object and not an annotation, so the text
        // is still annotations[0] in the message.
        ASSERT_EQ(testing::RunEzdxf(m_folder, std::string("doc = ezdxf.new('R2010')\n"
                                                          "doc.header['$INSUNITS'] = 6\n"
                                                          "msp = doc.modelspace()\n"
                                                          "msp.add_line((0, 0), (1, 0))\n") +
                                                  entities + "doc.saveas(out)\n"),
                  0);
        const std::string file = testing::EzdxfOut(m_folder).string();
        const std::string drawing = (m_folder / "large.json").string();
        const testing::Outcome told = testing::RunHost({"convert", file, drawing}, m_folder);
        EXPECT_EQ(told.status, 2) << told.err;
        EXPECT_NE(told.err.find(file + ": " + says), std::string::npos) << told.err;
        // Both cases name the same output in the same folder, so a file left by the first would
        // fail the second as well.
        EXPECT_FALSE(std::filesystem::exists(drawing));
    }
}

// A spline's every point takes the square of its degree: one of a degree no drawing uses is
// left out and said, not worked out for minutes.
TEST_F(DxfAnnotations, ASplineOfAnOutlandishDegreeIsLeftOut) {
    // The two splines differ only in degree and stand on either side of the limit: 26 is left out
    // and counted, 25 is still drawn.
    ASSERT_EQ(testing::RunEzdxf(m_folder,
                                "doc = ezdxf.new('R2010')\n"
                                "msp = doc.modelspace()\n"
                                "msp.add_line((0, 0), (1, 0))\n"
                                "msp.add_open_spline([(k, k % 2) for k in range(40)], degree=26)\n"
                                "msp.add_open_spline([(k, k % 2) for k in range(40)], degree=25)\n"
                                "doc.saveas(out)\n"),
              0);
    const std::string file = testing::EzdxfOut(m_folder).string();
    const DxfImport read = ReadDxf(test::ReadFile(file), file, DxfImportOptions{});
    EXPECT_EQ(read.leftOut, std::vector<std::string>{"1 SPLINE of degree above 25"});
    ASSERT_EQ(read.drawing.annotations.size(), 1u);
    // The curve kept is sampled at eight steps for each of its 40 control points, and one more
    // point closes the last step: 321 points.
    EXPECT_EQ(read.drawing.annotations[0].points.size(), 8u * 40 + 1);
}

// One line a kind on standard error, as a user reads it, and none with --quiet.
TEST_F(DxfAnnotations, ConvertListsWhatItLeftOutUnlessQuiet) {
    const std::string drawing = (m_folder / "plant.json").string();
    const testing::Outcome told = testing::RunHost({"convert", m_file, drawing}, m_folder);
    ASSERT_EQ(told.status, 0) << told.err;
    // The newline is part of what is looked for, so the line has to end right after the count and
    // the kind.
    EXPECT_NE(told.err.find(m_file + ": left out: 1 HATCH (pattern)\n"), std::string::npos)
        << told.err;
    // Converts again over the drawing the first run wrote. Quiet takes away the notice and not the
    // work, so the status must still be 0.
    const testing::Outcome quiet =
        testing::RunHost({"convert", m_file, drawing, "--quiet"}, m_folder);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("left out"), std::string::npos) << quiet.err;
}

// Arcs and circles off the connector and line layers, written by an independent writer in
// millimetres: on their own, seen from below, and in a block placed turned and stretched.
const char* const kRoundScript = R"(
doc = ezdxf.new("R2010")
doc.header["$INSUNITS"] = 4
doc.layers.add("NOTES", color=3)
doc.layers.add("WIRES", color=5)
msp = doc.modelspace()
msp.add_circle((10, 10), 5, dxfattribs={"layer": "NOTES"})
msp.add_arc((30, 10), 4, 350, 80, dxfattribs={"layer": "NOTES", "color": 1})
msp.add_arc((50, 10), 2, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
msp.add_arc((70, 10), 3, 0, 180, dxfattribs={"layer": "WIRES"})
msp.add_text("between", height=2, dxfattribs={"layer": "NOTES", "insert": (0, 30)})
ring = doc.blocks.new("RING")
ring.add_circle((0, 0), 2)
ring.add_arc((0, 0), 3, 0, 90)
msp.add_blockref("RING", (100, 10), dxfattribs={"rotation": 90, "layer": "NOTES"})
msp.add_blockref("RING", (120, 10), dxfattribs={"xscale": 2, "yscale": 1})
doc.saveas(out)
)";

// Compares angles in radians as directions, whole turns aside. 350 and -10 degrees are 360 apart,
// which leaves 0 after the division. Angles just on either side of a full turn leave almost a
// whole turn, so the shorter way round is the one measured.
bool SameAngle(double a, double b) {
    const double turn = 2 * std::numbers::pi;
    const double apart = std::fmod(std::abs(a - b), turn);
    return std::min(apart, turn - apart) < 1e-9;
}

TEST(DxfRounds, ArcsAndCirclesOffTheObjectLayersAreShownAsArcsAndCircles) {
    test::TempFolder folder;
    ASSERT_EQ(testing::RunEzdxf(folder, kRoundScript), 0);
    const std::string file = testing::EzdxfOut(folder).string();
    const DxfImport read = ReadDxf(test::ReadFile(file), file, DxfImportOptions{});
    const double pi = std::numbers::pi;
    // Holds what a test row says of one annotation, in metres and radians. Rows for circles and
    // texts fill the angles with zeros, which are not compared, and an empty colour means that the
    // colour is not looked at.
    struct Expected {
        AnnotationKind kind;
        const char* layer;
        Point centre;
        double radius, start, end;
        std::optional<Colour> colour;
    };
    const std::optional<Colour> any;
    // The rows stand in the order of the script, with the arc on WIRES passed over because it
    // becomes an object. The arc from 350 to 80 degrees starts at -pi/18. For the one seen from
    // below, 0 to 90 degrees mirrors to 180 and 90, and the ends change places so that it still
    // runs counter-clockwise from pi/2 to pi.
    const Expected expected[] = {
        {AnnotationKind::Circle, "NOTES", {0.010, 0.010}, 0.005, 0, 0, Colour{0, 255, 0}},
        {AnnotationKind::Arc,
         "NOTES",
         {0.030, 0.010},
         0.004,
         -pi / 18,
         4 * pi / 9,
         Colour{255, 0, 0}},
        // Seen from below, x runs the other way, and so does the arc.
        {AnnotationKind::Arc, "0", {-0.050, 0.010}, 0.002, pi / 2, pi, any},
        {AnnotationKind::Text, "NOTES", {0, 0.030}, 0, 0, 0, Colour{0, 255, 0}},
        // Layer 0 in a block takes the insert's; turned a quarter, the arc turns with it.
        {AnnotationKind::Circle, "NOTES", {0.100, 0.010}, 0.002, 0, 0, Colour{0, 255, 0}},
        {AnnotationKind::Arc, "NOTES", {0.100, 0.010}, 0.003, pi / 2, pi, any},
    };
    const std::vector<Annotation>& all = read.drawing.annotations;
    // The two beyond the table are the circle and the arc of the stretched insert, checked after
    // the loop. The size is asserted first because the indexes below rely on it.
    ASSERT_EQ(all.size(), std::size(expected) + 2);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Expected& want = expected[i];
        const Annotation& got = all[i];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.layer, want.layer);
        EXPECT_NEAR(got.at.x, want.centre.x, 1e-12);
        EXPECT_NEAR(got.at.y, want.centre.y, 1e-12);
        EXPECT_NEAR(got.radius, want.radius, 1e-12);
        // Only arcs have their ends compared, and by direction, so the reader may give an angle as
        // 350 or as -10 degrees.
        if (want.kind == AnnotationKind::Arc) {
            EXPECT_TRUE(SameAngle(got.start, want.start)) << got.start;
            EXPECT_TRUE(SameAngle(got.end, want.end)) << got.end;
        }
        if (want.colour) {
            EXPECT_EQ(got.colour, want.colour);
        }
    }
    // Stretched, a circle is round no more: the block's two become their points.
    EXPECT_EQ(all[6].kind, AnnotationKind::Polygon);
    EXPECT_EQ(all[7].kind, AnnotationKind::Polyline);
    // The first point is at angle zero: the radius of 2 mm stretched by 2 and moved by the insert,
    // 120 + 4 = 124 mm.
    EXPECT_NEAR(all[6].points[0].x, 0.124, 1e-12);

    // On a connector layer an arc stays an object, of its points.
    ASSERT_EQ(read.drawing.objects.size(), 1u);
    EXPECT_EQ(read.drawing.objects[0].kind, ObjectKind::Connector);
    EXPECT_EQ(read.drawing.objects[0].points.size(), 33u);
}

}  // namespace
}  // namespace morvane::host
