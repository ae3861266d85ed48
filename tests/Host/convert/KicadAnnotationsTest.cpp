/*
 * Reads a hand-written KiCad sheet and checks what the converter makes of it besides plain wires:
 * placed texts, label outlines, junction and no-connect marks, fills, arcs, ids and the sheet's
 * frame data. The sheet is one constant that all tests but the last share, and each of them parses
 * it anew, so no state passes between them. Expected values are sheet millimetres with y down,
 * while the drawing holds metres with y up, so the checks divide by 1000 and negate y. A symbol,
 * wire or junction added to the sheet can change the counts and first matches several tests rely
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Host/convert/KicadSchematic.h"

namespace morvane::host {
namespace {

// A quarter turn in radians, the unit of the drawing's angles; the sheet itself gives degrees, so
// its 90 is compared with this.
constexpr double kQuarter = std::numbers::pi / 2;

// Sheet coordinates in millimetres, y down; a symbol's own y up.
const char* const kSheet = R"((kicad_sch (version 20211123) (generator eeschema)
  (uuid 9a2b3c4d-0000-4000-8000-000000000001)
  (paper "A4")
  (title_block (title "Hand sheet") (date "2027-01-03") (rev "C") (company "Morvane")
    (comment 1 "first") (comment 3 "third"))
  (lib_symbols
    (symbol "t:U" (pin_names (offset 1.016)) (in_bom yes) (on_board yes)
      (symbol "U_0_1"
        (rectangle (start -5 5) (end 5 -5) (stroke (width 0.254)) (fill (type background)))
        (arc (start 0 3) (mid 1 2) (end 0 1) (stroke (width 0)) (fill (type outline)))
        (arc (start -3 0) (end -1 0) (radius (at -2 0) (length 1) (angles 180 0))
          (stroke (width 0)) (fill (type none))))
      (symbol "U_1_1"
        (pin input line (at -7.54 0 0) (length 2.54)
          (name "IN" (effects (font (size 1.27 1.27))))
          (number "1" (effects (font (size 1.27 1.27)))))
        (pin input line (at 7.54 0 180) (length 2.54) hide
          (name "GONE" (effects (font (size 1.27 1.27))))
          (number "9" (effects (font (size 1.27 1.27)))))))
    (symbol "t:P" (pin_names (offset 0)) (pin_numbers hide)
      (symbol "P_1_1"
        (pin passive line (at 0 -2.54 90) (length 2.54)
          (name "OUTSIDE" (effects (font (size 1 1))))
          (number "2" (effects (font (size 1 1))))))))
  (junction (at 200 20) (diameter 0) (color 0 0 0 0))
  (junction (at 210 20) (diameter 1.5) (color 0 0 0 0))
  (no_connect (at 220 20) (uuid 9a2b3c4d-0000-4000-8000-0000000000a1))
  (wire (pts (xy 150 100) (xy 160 100)) (uuid 9a2b3c4d-0000-4000-8000-0000000000ff))
  (wire (pts (xy 160 100) (xy 170 100)) (uuid 9a2b3c4d-0000-4000-8000-0000000000bb))
  (wire (pts (xy 170 100) (xy 170 110)) (uuid 9a2b3c4d-0000-4000-8000-0000000000cc))
  (text "A note" (at 20 150 0) (effects (font (size 2 2) bold) (justify left bottom)))
  (text_box "Boxed" (at 20 160 0) (size 30 10) (stroke (width 0)) (fill (type none))
    (effects (font (size 1.5 1.5))))
  (label "NET_L" (at 100 150 180) (effects (font (size 1.27 1.27)) (justify right bottom)))
  (global_label "G_IN" (shape input) (at 120 150 0) (effects (font (size 1.27 1.27)) (justify left)))
  (global_label "G_OUT" (shape output) (at 120 160 180) (effects (font (size 1.27 1.27)) (justify right)))
  (global_label "G_BI" (shape bidirectional) (at 120 170 90) (effects (font (size 1.27 1.27)) (justify left)))
  (global_label "G_TRI" (shape tri_state) (at 140 170 0) (effects (font (size 1.27 1.27)) (justify left)))
  (global_label "G_PAS" (shape passive) (at 140 180 0) (effects (font (size 1.27 1.27)) (justify left)))
  (hierarchical_label "H_IN" (shape input) (at 160 150 0) (effects (font (size 1.27 1.27)) (justify left)))
  (symbol (lib_id "t:U") (at 50 50 0) (unit 1) (uuid 9a2b3c4d-0000-4000-8000-000000000011)
    (property "Reference" "U1" (id 0) (at 45 43 0) (effects (font (size 1.27 1.27)) (justify left)))
    (property "Value" "hidden value" (id 1) (at 50 57 0) (effects (font (size 1.27 1.27)) hide))
    (property "Rating" "5V" (id 4) (at 50 60 90) (effects (font (size 1 1)))))
  (symbol (lib_id "t:U") (at 80 50 90) (unit 1) (uuid 9a2b3c4d-0000-4000-8000-000000000012)
    (property "Reference" "U2" (id 0) (at 80 45 0) (effects (font (size 1.27 1.27)) (justify left))))
  (symbol (lib_id "t:U") (at 110 50 0) (mirror y) (unit 1)
    (property "Reference" "U3" (id 0) (at 110 45 0) (effects (font (size 1.27 1.27)) (justify left))))
  (symbol (lib_id "t:U") (at 140 50 180) (unit 1)
    (property "Reference" "U4" (id 0) (at 140 45 0) (effects (font (size 1.27 1.27)) (justify left bottom))))
  (symbol (lib_id "t:P") (at 170 50 0) (unit 1)
    (property "Reference" "P1" (id 0) (at 172 50 0) (effects (font (size 1 1)) (justify left))))
  (sheet (at 20 100) (size 30 20) (fill (color 255 255 194 1.0))
    (uuid 9a2b3c4d-0000-4000-8000-000000000021)
    (property "Sheet name" "child" (id 0) (at 20 99 0) (effects (font (size 1.5 1.5)) (justify left bottom)))
    (property "Sheet file" "child.kicad_sch" (id 1) (at 20 121 0) (effects (font (size 1.5 1.5)) (justify left top)))
    (pin "SIG" input (at 20 110 180) (effects (font (size 1.27 1.27)) (justify left))))
))";

// Parses the shared sheet from scratch on each call, so a test owns its drawing and two calls can
// be compared to show that reading is repeatable.
Drawing Read() {
    return ReadKicadSchematic(kSheet, "hand.kicad_sch");
}

// Finds the first text annotation whose whole string equals the one asked for, so "2" is not met
// by "U2". The pointer leads into the drawing's own vector: the drawing must outlive it and must
// not be a temporary.
const Annotation* TextOf(const Drawing& drawing, const std::string& text) {
    const auto found = std::find_if(
        drawing.annotations.begin(), drawing.annotations.end(),
        [&](const Annotation& a) { return a.kind == AnnotationKind::Text && a.text == text; });
    // Null stands for a text that is not there, which the test of hidden fields expects and the
    // placement test refuses.
    return found == drawing.annotations.end() ? nullptr : &*found;
}

// One row of the placement table: the string to look up, then everything that decides where and
// how it appears.
struct ExpectedText {
    const char* text;
    // The anchor in sheet millimetres, y down as KiCad gives it.
    double x;
    // Kept with y down so that a row can be compared with the sheet by eye; the test negates it.
    double y;
    // In radians, counter-clockwise as seen on the sheet: the field written with 90 in the sheet
    // is expected at kQuarter.
    double angle;
    HorizontalAlign align;
    VerticalAlign valign;
    const char* layer;
};

class KicadText : public ::testing::TestWithParam<ExpectedText> {};

TEST_P(KicadText, IsPlacedAsKicadShowsIt) {
    const ExpectedText& expected = GetParam();
    const Drawing drawing = Read();
    const Annotation* text = TextOf(drawing, expected.text);
    // Must stop the test here, because the checks below follow the pointer.
    ASSERT_NE(text, nullptr) << expected.text;
    // Millimetres become metres: U1, at (45, 43) on the sheet, is expected at (0.045, -0.043).
    EXPECT_NEAR(text->at.x, expected.x / 1000, 1e-9);
    EXPECT_NEAR(text->at.y, -expected.y / 1000, 1e-9);
    EXPECT_NEAR(text->angle, expected.angle, 1e-12);
    EXPECT_EQ(text->align, expected.align);
    EXPECT_EQ(text->valign, expected.valign);
    EXPECT_EQ(text->layer, expected.layer);
}

using enum HorizontalAlign;
using V = VerticalAlign;

// Pin texts are worked out from the pin. U1 stands at x 50 and its pin starts at 50 - 7.54 =
// 42.46; 2.54 of length brings it to the body at 45, and the name offset of 1.016 puts "IN" at
// 46.016. Number "1" sits over the pin's middle, 42.46 + 1.27 = 43.73, and 0.2 above it. P1's pin
// starts 2.54 below the symbol and runs up, so its middle is at y 51.27. "Boxed" starts 0.75 in
// from both edges of its box.
INSTANTIATE_TEST_SUITE_P(
    KicadAnnotations, KicadText,
    ::testing::Values(
        ExpectedText{"U1", 45, 43, 0, Left, V::Centre, "reference"},
        // A field of a symbol turned a quarter stands upright, still starting at its anchor.
        ExpectedText{"U2", 80, 45, kQuarter, Left, V::Centre, "reference"},
        // Mirrored, the text is not: it ends at its anchor instead.
        ExpectedText{"U3", 110, 45, 0, Right, V::Centre, "reference"},
        // Turned half way round it is not upside down: justified from the other corner.
        ExpectedText{"U4", 140, 45, 0, Right, V::Top, "reference"},
        ExpectedText{"5V", 50, 60, kQuarter, Centre, V::Centre, "fields"},
        // Names inside the body, the offset in from the pin's end; numbers above the pin.
        ExpectedText{"IN", 50 - 5 + 1.016, 50, 0, Left, V::Centre, "pin_name"},
        ExpectedText{"1", 50 - 7.54 + 1.27, 50 - 0.2, 0, Centre, V::Bottom, "pin_number"},
        // Offset 0: the name above the pin, which runs up the sheet here; numbers hidden.
        ExpectedText{"OUTSIDE", 170 - 0.2, 50 + 1.27, kQuarter, Centre, V::Bottom, "pin_name"},
        ExpectedText{"A note", 20, 150, 0, Left, V::Bottom, "notes"},
        ExpectedText{"Boxed", 20.75, 160.75, 0, Left, V::Top, "notes"},
        // Lifted off its wire by 0.15 of its size.
        ExpectedText{"NET_L", 100, 150 - 1.27 * 0.15, 0, Right, V::Bottom, "label_local"},
        ExpectedText{"child", 20, 99, 0, Left, V::Bottom, "sheet"},
        ExpectedText{"File: child.kicad_sch", 20, 121, 0, Left, V::Top, "sheet"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test name and needs the names
        // in a suite to differ. A new row whose text differs from another's only in punctuation
        // would clash here.
        std::string name;
        for (const char c : std::string(info.param.text)) {
            // "A note" becomes "A_note". The cast matters because isalnum is undefined for a
            // negative char, which a byte outside ASCII may be.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(KicadAnnotations, HiddenFieldsAndPinsAreLeftOut) {
    const Drawing drawing = Read();
    // Three ways of hiding are covered: "hidden value" has hide in its effects, "GONE" and "9"
    // belong to a pin that is hidden whole, and "2" is the number of a visible pin whose symbol
    // has pin_numbers hide.
    for (const char* hidden : {"hidden value", "GONE", "9", "2"}) {
        EXPECT_EQ(TextOf(drawing, hidden), nullptr) << hidden;
    }
}

TEST(KicadAnnotations, EachLabelShapeHasItsOutline) {
    const Drawing drawing = Read();
    // The outline comes just before its text.
    const auto outlineOf = [&](const std::string& text) -> const Annotation* {
        // Starts at 1 because the result is the annotation before the match; a text in first place
        // has no outline to return.
        for (std::size_t i = 1; i < drawing.annotations.size(); ++i) {
            if (drawing.annotations[i].text == text) {
                return &drawing.annotations[i - 1];
            }
        }
        // Reached when the label's text is missing or comes first; the loop below turns it into a
        // failure before the pointer is used.
        return nullptr;
    };
    // The counts are of distinct corners: the plain box of G_PAS has 4, so the first point is not
    // repeated to close the polygon. One pointed end adds a corner, giving 5, and two give 6.
    const std::pair<const char*, std::size_t> corners[] = {{"G_IN", 5},  {"G_OUT", 5}, {"G_BI", 6},
                                                           {"G_TRI", 6}, {"G_PAS", 4}, {"H_IN", 5}};
    for (const auto& [text, count] : corners) {
        SCOPED_TRACE(text);
        const Annotation* outline = outlineOf(text);
        // Ends the whole test if one label is missing, so the later dereferences of outlineOf for
        // G_IN and G_OUT have something to point at.
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->kind, AnnotationKind::Polygon);
        EXPECT_EQ(outline->points.size(), count);
    }
    // An input points at its connection; an output runs back from its far end to it.
    const Annotation& in = *outlineOf("G_IN");
    // The first corner is the connection itself, so the order of the points matters here and not
    // just their number.
    EXPECT_NEAR(in.points[0].x, 0.120, 1e-9);
    EXPECT_NEAR(in.points[0].y, -0.150, 1e-9);
    const Annotation& out = *outlineOf("G_OUT");
    // The label is anchored at x 120 mm and turned by 180 degrees, so none of its corners may lie
    // to the right of 0.120 m; the small allowance is for rounding.
    EXPECT_TRUE(std::all_of(out.points.begin(), out.points.end(), [](const Point& p) {
        return p.x <= 0.120 + 1e-9;
    })) << "turned half way round, it runs left of its connection";
    // A label turned by 90 degrees turns its text as well as its outline.
    EXPECT_NEAR(TextOf(drawing, "G_BI")->angle, kQuarter, 1e-12);
}

TEST(KicadAnnotations, MarksFillsArcsAndTheSheet) {
    const Drawing drawing = Read();
    std::vector<const Annotation*> junctions;
    std::size_t crosses = 0;
    std::size_t backgrounds = 0;
    std::size_t outlines = 0;
    for (const Annotation& a : drawing.annotations) {
        if (a.kind == AnnotationKind::Junction) {
            // Pointers into the drawing's vector, kept in its order, which lets the checks below
            // tell the two junctions apart by index.
            junctions.push_back(&a);
        }
        // A comparison adds 1 when it holds and 0 when it does not, so these three lines count
        // without branches.
        crosses += a.kind == AnnotationKind::NoConnect;
        backgrounds += a.fill == Fill::Background;
        outlines += a.fill == Fill::Outline;
    }
    ASSERT_EQ(junctions.size(), 2u);
    // A diameter of 0 in the sheet must come through as exactly 0 and not be replaced by a
    // default, since the painter takes it as leave to choose.
    EXPECT_EQ(junctions[0]->diameter, 0.0) << "the painter's own size";
    EXPECT_NEAR(junctions[1]->diameter, 1.5e-3, 1e-12);
    EXPECT_EQ(crosses, 1u);
    // Four placements of t:U give four filled rectangles; t:P has a pin and no body, so P1 adds
    // none.
    EXPECT_EQ(backgrounds, 4u) << "each placed body";
    // Each body's filled arc, and the sheet's own colour.
    EXPECT_EQ(outlines, 5u);
    // The kind is tested as well as the layer because the sheet's name and file texts are on the
    // "sheet" layer too.
    const auto sheetFill = std::find_if(
        drawing.annotations.begin(), drawing.annotations.end(), [](const Annotation& a) {
            return a.layer == "sheet" && a.kind == AnnotationKind::Polygon;
        });
    ASSERT_NE(sheetFill, drawing.annotations.end());
    EXPECT_EQ(sheetFill->fillColour, (Colour{255, 255, 194}));

    // The arc given by its radius and angles lies on its circle, from (-3, 0) to (-1, 0).
    const auto arcOf = [&](const std::string& id) {
        // Body shapes are looked up by the placed symbol's uuid, a slash and a number. In t:U the
        // arc given by its radius comes third, after the rectangle and the filled arc, hence "/3";
        // a shape put before it in the sheet would shift that number.
        return std::find_if(drawing.objects.begin(), drawing.objects.end(),
                            [&](const DrawingItem& item) { return item.id == id; });
    };
    const auto radiusArc = arcOf("9a2b3c4d-0000-4000-8000-000000000011/3");
    ASSERT_NE(radiusArc, drawing.objects.end());
    for (const Point& p : radiusArc->points) {
        // The arc's centre is (-2, 0) in the symbol, which is placed at (50, 50), so on the sheet
        // it is (48, 50) and in the drawing (0.048, -0.050). Adding 0.050 to y measures from
        // there, and the radius is 1 mm.
        EXPECT_NEAR(std::hypot(p.x - 0.048, p.y + 0.050), 0.001, 1e-7);
    }
    // The ends also fix the direction: from 50 - 3 = 47 mm to 50 - 1 = 49 mm.
    EXPECT_NEAR(radiusArc->points.front().x, 0.047, 1e-7);
    EXPECT_NEAR(radiusArc->points.back().x, 0.049, 1e-7);

    // Asserted first because the checks below reach through it.
    ASSERT_TRUE(drawing.sheet);
    EXPECT_EQ(drawing.sheet->paper, "A4");
    EXPECT_NEAR(drawing.sheet->width, 0.297, 1e-12);
    // A4 lies on its long side here, 297 by 210 mm. The corner's y is negative because the sheet
    // hangs below y 0 once y points up.
    EXPECT_NEAR(drawing.sheet->corner.y, -0.210, 1e-12);
    EXPECT_EQ(drawing.sheet->title, "Hand sheet");
    EXPECT_EQ(drawing.sheet->revision, "C");
    // Comments are stored by number, so the missing second one leaves an empty string that keeps
    // "third" in third place.
    EXPECT_EQ(drawing.sheet->comments, (std::vector<std::string>{"first", "", "third"}));
}

// Converted again, a sheet keeps its ids, so its gaps stay with it in the database.
TEST(KicadAnnotations, IdsComeFromTheFilesUuids) {
    // The sheet's three wires meet end to end at (160, 100) and (170, 100), so they form one
    // connector and the search for the first finds the whole chain.
    const Drawing drawing = Read();
    EXPECT_EQ(drawing.id, "9a2b3c4d-0000-4000-8000-000000000001");
    const auto connector =
        std::find_if(drawing.objects.begin(), drawing.objects.end(),
                     [](const DrawingItem& item) { return item.kind == ObjectKind::Connector; });
    ASSERT_NE(connector, drawing.objects.end());
    // The smallest uuid belongs to the middle wire, so neither the first nor the last wire in the
    // file would pass.
    EXPECT_EQ(connector->id, "9a2b3c4d-0000-4000-8000-0000000000bb")
        << "the smallest uuid of the chain's three wires";
    // Some symbols in the sheet have no uuid, so the ids made up for them must come out the same
    // on a second reading too.
    EXPECT_EQ(Read(), drawing);
}

TEST(KicadAnnotations, WhatIsNotReadIsCountedByKind) {
    std::vector<std::string> leftOut;
    // The wire is needed: a sheet with nothing to draw is refused, and the list could not be
    // checked. Two images and one flag show that items are added up by kind.
    ReadKicadSchematic(R"((kicad_sch (version 20211123) (generator eeschema)
  (wire (pts (xy 0 0) (xy 10 0)))
  (image (at 10 10) (data "iVBORw0KGgo="))
  (image (at 20 10) (data "iVBORw0KGgo="))
  (netclass_flag "" (length 2.54) (shape round) (at 5 0 0))
))",
                       "images.kicad_sch", &leftOut);
    EXPECT_EQ(leftOut, (std::vector<std::string>{"2 image", "1 netclass_flag"}));
}

}  // namespace
}  // namespace morvane::host
