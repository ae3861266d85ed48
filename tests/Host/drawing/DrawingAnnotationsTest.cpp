/*
 * Checks how a drawing's annotations and sheet pass through its JSON file: written and read back
 * unchanged, filled in with defaults, or refused with a message that names the place. Drawings
 * built in memory go through the writer and then the reader, while hand-written JSON goes straight
 * to ParseDrawing. Many checks repeat the parse with several window sizes, where 0 stands for the
 * text read as one document, because the size of the window must not change the result.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

// Wraps the given entries in an otherwise valid drawing, so that a refusal can come only from what
// the caller passed. The entries go between the brackets as they are, commas included. What is in
// rest follows the closing bracket of the annotations, still inside the outer object, so it must
// begin with a comma when it is not empty.
std::string WithAnnotations(const std::string& annotations, const std::string& rest = "",
                            const std::string& units = "m") {
    return R"({"format": "morvane-drawing", "version": 1, "units": ")" + units +
           R"(", "objects": [{"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]}],)" +
           R"( "annotations": [)" + annotations + "]" + rest + "}";
}

// One of each kind with every field it has set away from its default.
Drawing EveryKind() {
    // The test that clears the annotations and the sheet starts from this drawing too, and then
    // searches its text for those two words. The id and the objects must therefore not contain
    // either of them.
    Drawing drawing;
    drawing.id = "mux-1";
    drawing.objects = {{"W1", ObjectKind::Connector, {{0, 0}, {1, 0}}, {}}};
    Annotation text;
    // The line break and the quotes must be escaped in JSON and restored on reading, which plain
    // letters would not show.
    text.text = "R1\nline two \"quoted\"";
    text.at = {0.1, 0.2};
    text.height = 1.27e-3;
    text.angle = std::numbers::pi / 2;
    text.align = HorizontalAlign::Right;
    text.valign = VerticalAlign::Top;
    text.bold = true;
    text.italic = true;
    text.font = "DejaVu Sans";
    text.stroke = 1.5e-4;
    text.colour = Colour{0x84, 0, 0};
    text.layer = "Texts";
    Annotation arc;
    arc.kind = AnnotationKind::Arc;
    // A third has no exact decimal form, so it comes back equal only if the writer gives enough
    // digits to name that very double. Rounding to, say, six decimals would fail the comparison.
    arc.at = {1.0 / 3.0, -2};
    arc.radius = 0.5;
    arc.start = -0.25;
    arc.end = 3.5;
    arc.fill = Fill::Background;
    Annotation circle;
    circle.kind = AnnotationKind::Circle;
    circle.at = {4, 4};
    circle.radius = 2e-3;
    circle.fill = Fill::Outline;
    circle.fillColour = Colour{0xff, 0xff, 0xc2};
    Annotation polygon;
    polygon.kind = AnnotationKind::Polygon;
    polygon.points = {{0, 0}, {1, 0}, {1, 1}};
    // The fill is set but its colour is not, unlike the circle's. The absence of a colour has to
    // survive the trip as well, rather than come back as some default colour.
    polygon.fill = Fill::Outline;
    Annotation polyline;
    polyline.kind = AnnotationKind::Polyline;
    polyline.points = {{0, 0}, {2, 1e-9}};
    // A stroke of 0 is a value of its own, different from no stroke given. A writer that left out
    // zeros would lose it, and the drawing read back would differ.
    polyline.stroke = 0.0;
    Annotation junction;
    junction.kind = AnnotationKind::Junction;
    junction.at = {0.5, 0};
    junction.diameter = 1e-3;
    Annotation cross;
    cross.kind = AnnotationKind::NoConnect;
    cross.at = {0.7, 0};
    cross.size = 1.2e-3;
    // A junction with its diameter left at the default, beside the one above that sets it, so both
    // the written and the omitted form are covered.
    Annotation plainDot;
    plainDot.kind = AnnotationKind::Junction;
    plainDot.at = {0.9, 0};
    drawing.annotations = {text, arc, circle, polygon, polyline, junction, cross, plainDot};
    // The corner has a negative y, the title holds quotes, and the middle comment is empty. That
    // empty comment must keep its place, or "third" would move up to second.
    drawing.sheet = Sheet{"A4",  {0, -0.21},     0.297,
                          0.21,  "Mux \"data\"", "2027-01-03",
                          "1.2", "Morvane",      {"first", "", "third"}};
    return drawing;
}

TEST(DrawingAnnotations, EveryKindAndFieldIsSavedAndReadBackToTheLastBit) {
    testing::TempFolder folder;
    const Drawing drawing = EveryKind();
    const auto file = folder / "annotated.json";

    SaveDrawing(drawing, file);
    const Drawing again = LoadDrawing(file);

    // Drawings compare with ==, without any tolerance, so a number that changed in its last bit
    // fails here.
    EXPECT_EQ(again, drawing);
    // The same text is parsed from memory as well. Windows of 5 bytes cut through field names,
    // numbers and escapes, and 64 bytes through entries, so a value has to be carried over from
    // one window to the next.
    for (std::size_t windowBytes : {0, 5, 64}) {
        EXPECT_EQ(ParseDrawing(DrawingText(drawing), "annotated.json", windowBytes), drawing)
            << "in windows of " << windowBytes;
    }
}

TEST(DrawingAnnotations, FieldsLeftOutTakeTheirDefaultsAndLengthsComeInMetres) {
    // The units are millimetres, so each length is divided by 1000: a height of 1.27 becomes
    // 0.00127 m and a corner at -297 becomes -0.297 m. The unknown field "note" is passed over and
    // does not cause a refusal.
    const Drawing drawing = ParseDrawing(
        WithAnnotations(R"({"kind": "text", "text": "U1", "at": [10, 20], "height": 1.27},)"
                        R"({"kind": "arc", "centre": [1, 2], "radius": 3, "start": 0, "end": 1},)"
                        R"({"kind": "junction", "at": [5, 5], "note": "unknown, left out"})",
                        R"(, "sheet": {"paper": "A3", "corner": [0, -297], "size": [420, 297]})",
                        "mm"),
        "plain.json");

    // The count is asserted before the entries are indexed, since reading past the end of the
    // vector would be undefined.
    ASSERT_EQ(drawing.annotations.size(), 3u);
    const Annotation& text = drawing.annotations[0];
    EXPECT_EQ(text.kind, AnnotationKind::Text);
    EXPECT_DOUBLE_EQ(text.at.x, 0.01);
    EXPECT_DOUBLE_EQ(text.height, 1.27e-3);
    EXPECT_EQ(text.angle, 0.0);
    EXPECT_EQ(text.align, HorizontalAlign::Left);
    EXPECT_EQ(text.valign, VerticalAlign::Bottom);
    // Colour and stroke are tested for being absent, not for a value: a stroke of 0 given in the
    // file would count as set.
    EXPECT_FALSE(text.bold || text.italic || text.colour || text.stroke);
    EXPECT_DOUBLE_EQ(drawing.annotations[1].radius, 3e-3);
    EXPECT_EQ(drawing.annotations[1].fill, Fill::None);
    EXPECT_EQ(drawing.annotations[2].diameter, 0.0);
    // The test must stop here if no sheet was read, because the lines below look inside it.
    ASSERT_TRUE(drawing.sheet);
    EXPECT_DOUBLE_EQ(drawing.sheet->width, 0.42);
    EXPECT_DOUBLE_EQ(drawing.sheet->corner.y, -0.297);
    EXPECT_TRUE(drawing.sheet->title.empty());
}

TEST(DrawingAnnotations, ADrawingWithoutThemWritesNeither) {
    Drawing drawing = EveryKind();
    drawing.annotations.clear();
    drawing.sheet.reset();

    const std::string text = DrawingText(drawing);

    EXPECT_EQ(text.find("annotations"), std::string::npos) << text;
    EXPECT_EQ(text.find("sheet"), std::string::npos) << text;
}

// A refused text and the fragments its message must contain, all of them but in no particular
// order. Fragments leave the rest of the wording free to change.
struct BadAnnotation {
    const char* name;
    std::string text;
    std::vector<std::string> says;

    friend void PrintTo(const BadAnnotation& input, std::ostream* out) { *out << input.name; }
};

class RefusedAnnotation : public ::testing::TestWithParam<BadAnnotation> {};

TEST_P(RefusedAnnotation, NamesTheFileTheEntryAndTheField) {
    // Each text is refused once as one document and once in windows of 16 bytes. Reading in pieces
    // must still give the entry its index in the whole array, not its position within a window.
    for (std::size_t windowBytes : {0, 16}) {
        try {
            ParseDrawing(GetParam().text, "sheet.json", windowBytes);
            // FAIL returns from the test, so the other window size is not tried once a text has
            // been accepted.
            FAIL() << "accepted";
        } catch (const DrawingFileError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with("sheet.json: ")) << message;
            for (const std::string& part : GetParam().says) {
                EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
            }
        }
    }
}

// A valid entry to stand before a bad one. The message must then say annotations[1], which shows
// that entries are counted from 0 and that the good one was passed.
const std::string kText = R"({"kind": "text", "text": "R1", "at": [0, 0], "height": 1})";

// Faults in an entry are named by annotations[i], those of the sheet or of the whole array by
// "drawing". Bounds apply after conversion to metres: a radius of 1e12 mm is exactly 1e9 m and is
// taken, while 1e300 mm is refused as 1e+297 m. Messages show few digits, so a height of
// 1.0000001e9 reads "measures 1e+09 m". The number 1e999 is too large for a double and is refused
// as not finite, not as beyond the bound.
INSTANTIATE_TEST_SUITE_P(
    DrawingAnnotations, RefusedAnnotation,
    ::testing::Values(
        BadAnnotation{"NotAnArray",
                      R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [],)"
                      R"( "annotations": {}})",
                      {"drawing", "\"annotations\"", "must be an array"}},
        BadAnnotation{
            "EntryNotAnObject", WithAnnotations(kText + ", 3"), {"annotations[1]", "JSON object"}},
        BadAnnotation{"KindMissing",
                      WithAnnotations(R"({"at": [0, 0]})"),
                      {"annotations[0]", "\"kind\"", "missing"}},
        BadAnnotation{"KindUnknown",
                      WithAnnotations(R"({"kind": "image"})"),
                      {"annotations[0]", "\"kind\"", "\"no-connect\"", "not \"image\""}},
        BadAnnotation{"TextWithoutItsText",
                      WithAnnotations(R"({"kind": "text", "at": [0, 0], "height": 1})"),
                      {"annotations[0]", "\"text\"", "missing"}},
        BadAnnotation{
            "TextOfNoHeight",
            WithAnnotations(R"({"kind": "text", "text": "a", "at": [0, 0], "height": 0})"),
            {"annotations[0]", "\"height\"", "above 0"}},
        BadAnnotation{"AtNotAPair",
                      WithAnnotations(kText + R"(, {"kind": "junction", "at": [1, 2, 3]})"),
                      {"annotations[1]", "\"at\"", "2 numbers"}},
        BadAnnotation{"AlignUnknown",
                      WithAnnotations(R"({"kind": "text", "text": "a", "at": [0, 0], "height": 1,)"
                                      R"( "align": "middle"})"),
                      {"annotations[0]", "\"align\"", "\"centre\"", "not \"middle\""}},
        BadAnnotation{"BoldNotAFlag",
                      WithAnnotations(R"({"kind": "text", "text": "a", "at": [0, 0], "height": 1,)"
                                      R"( "bold": "yes"})"),
                      {"annotations[0]", "\"bold\"", "true or false"}},
        BadAnnotation{"ColourNotHex",
                      WithAnnotations(R"({"kind": "junction", "at": [0, 0], "colour": "#12345g"})"),
                      {"annotations[0]", "\"colour\"", "#rrggbb"}},
        BadAnnotation{"ArcWithoutEnd",
                      WithAnnotations(R"({"kind": "arc", "centre": [0, 0], "radius": 1,)"
                                      R"( "start": 0})"),
                      {"annotations[0]", "\"end\"", "missing"}},
        BadAnnotation{"CircleOfNegativeRadius",
                      WithAnnotations(R"({"kind": "circle", "centre": [0, 0], "radius": -1})"),
                      {"annotations[0]", "\"radius\"", "above 0"}},
        BadAnnotation{"PolygonOfTwoPoints",
                      WithAnnotations(R"({"kind": "polygon", "points": [[0, 0], [1, 1]]})"),
                      {"annotations[0]", "\"points\"", "at least 3"}},
        BadAnnotation{"PolylineRowBroken",
                      WithAnnotations(R"({"kind": "polyline", "points": [[0, 0], [1, "a"]]})"),
                      {"annotations[0]", "\"points[1][1]\"", "number"}},
        BadAnnotation{"FillUnknown",
                      WithAnnotations(R"({"kind": "circle", "centre": [0, 0], "radius": 1,)"
                                      R"( "fill": "hatched"})"),
                      {"annotations[0]", "\"fill\"", "not \"hatched\""}},
        BadAnnotation{"NegativeStroke",
                      WithAnnotations(R"({"kind": "no-connect", "at": [0, 0], "stroke": -1})"),
                      {"annotations[0]", "\"stroke\"", "0 or more"}},
        BadAnnotation{"HugeNumber",
                      WithAnnotations(R"({"kind": "junction", "at": [0, 1e999]})"),
                      {"annotations[0]", "\"at[1]\"", "finite"}},
        // A size at the bound is taken; the first past it is named with its field.
        BadAnnotation{
            "TextHeightBeyondTheBound",
            WithAnnotations(R"({"kind": "text", "text": "a", "at": [0, 0], "height": 1e9},)"
                            R"( {"kind": "text", "text": "b", "at": [0, 0],)"
                            R"( "height": 1.0000001e9})"),
            {"annotations[1]", "\"height\"", "measures 1e+09 m, beyond the 1e9 m"}},
        BadAnnotation{"ArcRadiusBeyondTheBound",
                      WithAnnotations(R"({"kind": "circle", "centre": [0, 0], "radius": 1e9},)"
                                      R"( {"kind": "arc", "centre": [0, 0], "radius": 2e9,)"
                                      R"( "start": 0, "end": 1})"),
                      {"annotations[1]", "\"radius\"", "measures 2e+09 m"}},
        BadAnnotation{"CircleRadiusBeyondTheBoundInMillimetres",
                      WithAnnotations(R"({"kind": "circle", "centre": [0, 0], "radius": 1e12},)"
                                      R"( {"kind": "circle", "centre": [0, 0], "radius": 1e300})",
                                      "", "mm"),
                      {"annotations[1]", "\"radius\"", "measures 1e+297 m"}},
        BadAnnotation{"JunctionDiameterBeyondTheBound",
                      WithAnnotations(R"({"kind": "junction", "at": [0, 0], "diameter": 1e9},)"
                                      R"( {"kind": "junction", "at": [0, 0], "diameter": 1e240})"),
                      {"annotations[1]", "\"diameter\"", "measures 1e+240 m"}},
        BadAnnotation{"NoConnectSizeBeyondTheBound",
                      WithAnnotations(R"({"kind": "no-connect", "at": [0, 0], "size": 1e9},)"
                                      R"( {"kind": "no-connect", "at": [0, 0], "size": 1e10})"),
                      {"annotations[1]", "\"size\"", "measures 1e+10 m"}},
        BadAnnotation{"SheetNotAnObject",
                      WithAnnotations(kText, R"(, "sheet": "A4")"),
                      {"drawing", "\"sheet\"", "JSON object"}},
        BadAnnotation{"SheetWithoutSize",
                      WithAnnotations(kText, R"(, "sheet": {"paper": "A4", "corner": [0, 0]})"),
                      {"drawing", "\"sheet.size\"", "missing"}},
        BadAnnotation{"SheetOfNoWidth",
                      WithAnnotations(kText, R"(, "sheet": {"paper": "A4", "corner": [0, 0],)"
                                             R"( "size": [0, 1]})"),
                      {"drawing", "\"sheet.size\"", "above 0"}},
        // The sheet is bounded as what is drawn on it is, in metres whatever the units.
        BadAnnotation{"SheetCornerBeyondTheBound",
                      WithAnnotations(kText, R"(, "sheet": {"paper": "A4", "corner": [0, -2e9],)"
                                             R"( "size": [1, 1]})"),
                      {"drawing", "\"sheet.corner\"", "lies -2e+09 m from the origin"}},
        BadAnnotation{"SheetSizeBeyondTheBoundInMillimetres",
                      WithAnnotations(kText,
                                      R"(, "sheet": {"paper": "User", "corner": [0, 0],)"
                                      R"( "size": [1e12, 1.5e12]})",
                                      "mm"),
                      {"drawing", "\"sheet.size\"", "measures 1.5e+09 m, beyond the 1e9 m"}},
        BadAnnotation{"SheetCommentNotAString",
                      WithAnnotations(kText, R"(, "sheet": {"paper": "A4", "corner": [0, 0],)"
                                             R"( "size": [1, 1], "comments": ["a", 2]})"),
                      {"drawing", "\"sheet.comments[1]\"", "string"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The drawing read, as written again, or the message it was refused with.
std::string Outcome(const std::string& text, std::size_t windowBytes) {
    try {
        // The drawing is written out again so that two results compare as strings. The prefix
        // keeps a drawing that was read from ever matching a refusal.
        return "read: " + DrawingText(ParseDrawing(text, "cut.json", windowBytes));
    } catch (const DrawingFileError& error) {
        // Only the reader's own error becomes an outcome. Another exception would leave this
        // function and fail the test.
        return error.what();
    }
}

// Annotations are read batch by batch as the objects are: the same drawing or the same
// refusal as one document, however the text is cut.
TEST(DrawingAnnotations, InWindowsTheSameAsAsOneDocument) {
    // Brackets, a brace and an escaped quote sit inside strings, where a search for the end of an
    // entry must not stop. The "]" also stands where a number belongs, so the uncut drawing is
    // itself refused, and the windows must refuse it in the same words.
    const std::string drawing =
        WithAnnotations(kText + R"(, {"kind": "polyline", "points": [[0, 0], [1, "]"]]},)" +
                            R"( {"kind": "text", "text": "a\"]}", "at": [1, 1], "height": 2})",
                        R"(, "sheet": {"paper": "A4", "corner": [0, 0], "size": [1, 1]})");
    // Besides the drawing: an empty array, the annotations given twice, and the annotations ahead
    // of the format, version and units, where lengths come before the unit that scales them is
    // known.
    std::vector<std::string> texts = {
        drawing,
        WithAnnotations(""),
        WithAnnotations(kText, R"(, "annotations": [])"),
        R"({"annotations": [)" + kText +
            R"(], "format": "morvane-drawing", "version": 1, "units": "m", "objects": []})",
    };
    // Each position gives five texts: the drawing cut off just before it, starting with the empty
    // text, and four copies with that one byte replaced by a character that opens, closes or
    // separates JSON. This moves the fault through every part of the document in turn.
    for (std::size_t length = 0; length < drawing.size(); ++length) {
        texts.push_back(drawing.substr(0, length));
        for (char put : {'"', ',', ']', '{'}) {
            texts.push_back(drawing);
            texts.back()[length] = put;
        }
    }
    for (const std::string& text : texts) {
        // The reading as one document is the reference. No expected outcome is written down for
        // these texts; what is required is that the windows agree with it, message included.
        const std::string whole = Outcome(text, 0);
        // With windows of 1 byte every token longer than that is split, with 3 bytes the splits
        // fall elsewhere, and 64 bytes can hold several tokens at once.
        for (std::size_t windowBytes : {1, 3, 64}) {
            // An assertion rather than an expectation: the first difference ends the test and
            // prints its text, instead of repeating one fault over thousands of texts.
            ASSERT_EQ(Outcome(text, windowBytes), whole)
                << "in windows of " << windowBytes << " bytes:\n"
                << text;
        }
    }
}

}  // namespace
}  // namespace morvane::host
