/*
 * Pins down what ParseDrawing accepts, refuses and keeps, and what DrawingText, SaveDrawing and
 * LoadDrawing make of the result. Most tests splice JSON text around one valid connector, parse it
 * under an invented file name and compare either the Drawing or the message of the
 * DrawingFileError. Round trips go through text or a temporary folder and compare whole drawings,
 * so a value lost on either side shows up. The third argument of ParseDrawing sets the window size
 * in bytes, 0 reading the text as one document, and every window size has to give the same
 * outcome. File tests cover folders, missing files and a save that fails half way.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"
#include "HostProgramRun.h"
#include "support/ForeignFields.h"

namespace morvane::host {
namespace {

// Splices raw text and checks nothing, so callers can build broken JSON too. The first argument
// lands inside the "objects" array; the second follows its closing bracket and therefore has to
// bring its own leading comma, as in Drawn(kWire, R"(, "gap": 1)").
std::string Drawn(const std::string& objects, const std::string& rest = "") {
    return R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [)" + objects +
           "]" + rest + "}";
}

// Valid by itself: two distinct points and an id. Putting it in twice makes a duplicate id, and
// selections in these tests refer to it as W1.
const std::string kWire = R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]})";

// One refused text with the fragments its message has to contain. Fragments are searched for
// separately, so their order and the words between them are free to change.
struct BadInput {
    // Becomes the last part of the test's name, so it has to be unique within its suite and made
    // of letters, digits and underscores only.
    const char* name;
    std::string text;
    // Each must appear in the message.
    std::vector<std::string> says;

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it
    // the struct would be dumped as raw bytes in test listings and failures.
    friend void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }
};

// Holds no state; it exists so that two groups of inputs, wrong drawings and broken JSON, can run
// through the same test body.
class RefusedDrawing : public ::testing::TestWithParam<BadInput> {};

// The file name handed to ParseDrawing has to open the message, whatever the fault is. An
// exception of another type is not caught here, and GoogleTest then reports the test as failed.
TEST_P(RefusedDrawing, NamesTheFileTheObjectAndTheField) {
    try {
        ParseDrawing(GetParam().text, "plant.json");
        // Reached only if parsing returned normally, which means that the bad text was taken as a
        // drawing.
        FAIL() << "accepted";
    } catch (const DrawingFileError& error) {
        std::string message = error.what();
        EXPECT_TRUE(message.starts_with("plant.json: ")) << message;
        for (const std::string& part : GetParam().says) {
            // Prints the whole message next to the missing fragment, and goes on to the remaining
            // fragments so that one run shows all that are lacking.
            EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
        }
    }
}

// Messages place a fault at "drawing", at objects[0] while the entry has no usable id, or at
// object "W1" once it has one. Points are checked after conversion to metres: 5e-324 mm and 1e-323
// mm differ, but times 0.001 both underflow to 0, so the connector has a single place and is
// refused. A gap of 5e-324 mm becomes 0 in the same way. The bound of 1e9 m is inclusive, and a
// coordinate of -1.0000001e9 is past it though the message rounds it to -1e+09.
INSTANTIATE_TEST_SUITE_P(
    DrawingFile, RefusedDrawing,
    ::testing::Values(
        BadInput{"NotJson", "{\"format\": ", {"not a JSON document"}},
        BadInput{"NotAnObject", "[1, 2]", {"drawing", "format"}},
        // A number too large for a double with no field around it once crashed the reader.
        BadInput{"LoneHugeNumber", "1e999", {"drawing", "\"format\"", "one JSON object"}},
        BadInput{"WrongFormat",
                 R"({"format": "svg", "version": 1, "units": "m", "objects": []})",
                 {"drawing", "\"format\"", "morvane-drawing"}},
        BadInput{"MissingVersion",
                 R"({"format": "morvane-drawing", "units": "m", "objects": []})",
                 {"drawing", "\"version\"", "missing"}},
        BadInput{"WrongVersion",
                 R"({"format": "morvane-drawing", "version": 2, "units": "m", "objects": []})",
                 {"drawing", "\"version\"", "must be 1"}},
        BadInput{"UnitsNotAString",
                 R"({"format": "morvane-drawing", "version": 1, "units": 3, "objects": []})",
                 {"drawing", "\"units\""}},
        BadInput{"UnknownUnits",
                 R"({"format": "morvane-drawing", "version": 1, "units": "ft", "objects": []})",
                 {"drawing", "\"units\"", "\"ft\""}},
        BadInput{
            "IdNotAString",
            R"({"format": "morvane-drawing", "version": 1, "units": "m", "id": 7, "objects": []})",
            {"drawing", "\"id\"", "must be a string"}},
        BadInput{
            "DrawingIdEmpty",
            R"({"format": "morvane-drawing", "version": 1, "units": "m", "id": "", "objects": []})",
            {"drawing", "\"id\"", "must not be empty"}},
        BadInput{
            "LayerNotAString",
            Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]], "layer": 3})"),
            {"object \"W1\"", "\"layer\"", "string"}},
        BadInput{"MissingObjects",
                 R"({"format": "morvane-drawing", "version": 1, "units": "m"})",
                 {"drawing", "\"objects\"", "missing"}},
        BadInput{"ObjectWithoutId",
                 Drawn(R"({"kind": "line", "points": [[0, 0], [1, 1]]})"),
                 {"objects[0]", "\"id\"", "missing"}},
        BadInput{"EmptyId",
                 Drawn(R"({"id": "", "kind": "line", "points": [[0, 0], [1, 1]]})"),
                 {"objects[0]", "\"id\""}},
        BadInput{"DuplicateId",
                 Drawn(kWire + ", " + kWire),
                 {"object \"W1\" (objects[1])", "\"id\"", "another object"}},
        BadInput{"UnknownKind",
                 Drawn(R"({"id": "A", "kind": "arc", "points": [[0, 0]]})"),
                 {"object \"A\"", "\"kind\"", "arc"}},
        BadInput{"MissingPoints",
                 Drawn(R"({"id": "W1", "kind": "connector"})"),
                 {"object \"W1\"", "\"points\"", "missing"}},
        BadInput{"ConnectorOfOnePoint",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0]]})"),
                 {"object \"W1\"", "\"points\"", "at least two"}},
        BadInput{"LineOfThreePoints",
                 Drawn(R"({"id": "L1", "kind": "line", "points": [[0, 0], [1, 1], [2, 2]]})"),
                 {"object \"L1\"", "\"points\""}},
        BadInput{"OtherOfOnePoint",
                 Drawn(R"({"id": "S1", "kind": "other", "points": [[2, 2]]})"),
                 {"object \"S1\"", "\"points\"", "two distinct points"}},
        BadInput{"ConnectorOfOnePlace",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[1, 2], [1, 2], [1, 2]]})"),
                 {"object \"W1\"", "\"points\"", "two distinct points"}},
        // Apart in millimetres, the smallest numbers are one in metres.
        BadInput{"ConnectorOfOnePlaceInMetres",
                 R"({"format": "morvane-drawing", "version": 1, "units": "mm", "objects": [)"
                 R"({"id": "W1", "kind": "connector", "points": [[5e-324, 0], [1e-323, 0]]}]})",
                 {"object \"W1\"", "\"points\"", "told apart in metres"}},
        BadInput{"GapOfNoneInMetres",
                 R"({"format": "morvane-drawing", "version": 1, "units": "mm", "gap": 5e-324,)"
                 R"( "objects": []})",
                 {"drawing", "\"gap\"", "above 0"}},
        BadInput{"PointOfThreeNumbers",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0, 2]]})"),
                 {"object \"W1\"", "\"points[1]\""}},
        BadInput{"PointWithAString",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], ["1", 0]]})"),
                 {"object \"W1\"", "\"points[1][0]\"", "number"}},
        BadInput{"NonFiniteNumber",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1e999, 0]]})"),
                 {"object \"W1\"", "\"points[1][0]\"", "finite"}},
        BadInput{"GapOfThreeNumbers",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],)"
                       R"( "gaps": [[0.4, 0, 0.6]]})"),
                 {"object \"W1\"", "\"gaps[0]\""}},
        BadInput{"NonFiniteGap",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],)"
                       R"( "gaps": [[0.4, 0, -1e400, 0]]})"),
                 {"object \"W1\"", "\"gaps[0][2]\"", "finite"}},
        // Each number is finite; the distances between them are not.
        // The bound itself is reached; the points past it are named.
        BadInput{"PointBeyondTheBound",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1e9, -1e9],)"
                       R"( [-1.0000001e9, 0]]})"),
                 {"object \"W1\" (objects[0])", "\"points[2]\"",
                  "lies -1e+09 m from the origin, beyond the 1e9 m a drawing may reach"}},
        BadInput{"PointBeyondTheBoundInAnotherObject",
                 Drawn(kWire + R"(, {"id": "L1", "kind": "line", "points": [[0, 1e9], [0, 1]]},)"
                               R"( {"id": "L2", "kind": "line", "points": [[0, 0], [0, -1e308]]})"),
                 {"object \"L2\" (objects[2])", "\"points[1]\"", "beyond the 1e9 m"}},
        BadInput{"GapBeyondTheBound",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1e9, 0]],)"
                       R"( "gaps": [[0.4, 0, -1e240, 0]]})"),
                 {"object \"W1\" (objects[0])", "\"gaps[0]\"", "lies -1e+240 m"}},
        BadInput{"SelectionOfAnUnknownId",
                 Drawn(kWire, R"(, "selection": ["W9"])"),
                 {"drawing", "\"selection[0]\"", "W9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults of the JSON itself, also where the drawing has no field of that name.
INSTANTIATE_TEST_SUITE_P(
    DrawingFileText, RefusedDrawing,
    ::testing::Values(
        BadInput{"BrokenLiteralInAnUnknownField",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],)"
                       R"( "colour": [1, {"dim": tru}]})"),
                 {"not a JSON document"}},
        BadInput{"BadEscapeInAnUnknownField",
                 Drawn(kWire, R"(, "note": "a\qb")"),
                 {"not a JSON document"}},
        BadInput{"NotANumber",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [NaN, 0]]})"),
                 {"not a JSON document"}},
        BadInput{"MalformedNumber",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1.e5, 0]]})"),
                 {"not a JSON document"}},
        BadInput{"TrailingComma", Drawn(kWire + ","), {"not a JSON document"}},
        BadInput{"SecondDocument", Drawn(kWire) + "{}", {"not a JSON document"}},
        BadInput{
            "NestedTooDeep",
            Drawn(kWire, R"(, "deep": )" + std::string(100000, '[') + std::string(100000, ']')),
            {"not a JSON document"}},
        BadInput{"NonFiniteInAnUnknownField",
                 Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],)"
                       R"( "style": {"width": [2, 1e999]}})"),
                 {"object \"W1\" (objects[0])", "\"style.width[1]\"", "finite"}},
        BadInput{"NonFiniteInTheDrawing",
                 Drawn(kWire, R"(, "scale": -1e400)"),
                 {"drawing", "\"scale\"", "finite"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Puts 200001 numbers under a key that the drawing does not define, to show that the size of such
// a value does not disturb the reading of the objects beside it.
TEST(DrawingFile, AHugeArrayInAnUnknownFieldIsReadAndLeftOut) {
    // Starts with one number so that each step can add a comma and a value, leaving no trailing
    // comma that would make the text invalid.
    std::string numbers = "0";
    for (int i = 0; i < 200000; ++i) {
        numbers += ", 1.5";
    }
    Drawing drawing = ParseDrawing(Drawn(kWire, R"(, "samples": [)" + numbers + "]"), "big.json");

    // Only the connector counts as an object; the numbers must not be mistaken for entries.
    EXPECT_EQ(drawing.objects.size(), 1u);
}

// JSON leaves repeated keys open, so the rule is fixed here: the last one wins at each level. The
// first "selection" names X, which no object has, and must not be refused because the later one
// replaces it. Selected ids can thus be checked only when the whole text has been read.
TEST(DrawingFile, ALaterKeyOfTheSameNameCounts) {
    Drawing drawing = ParseDrawing(
        Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],)"
              R"( "points": [[0, 0], [2, 0], [2, 2]], "id": "W2"})",
              R"(, "objects": [{"id": "L1", "kind": "line", "points": [[0, 0], [1, 1]]}],)"
              R"( "selection": ["X"], "source": [1], "selection": ["L1"], "source": "new")"),
        "twice.json");

    // The second "objects" replaces the first array and is not appended to it, so L1 is alone and
    // the connector is gone.
    ASSERT_EQ(drawing.objects.size(), 1u);
    EXPECT_EQ(drawing.objects[0].id, "L1");
    EXPECT_EQ(drawing.selection, (std::vector<std::string>{"L1"}));
    // A field the drawing does not define is held as its name and its JSON text, which is why the
    // expected value still has its quotes. The earlier "source": [1] leaves no entry.
    EXPECT_EQ(drawing.others,
              (std::vector<std::pair<std::string, std::string>>{{"source", R"("new")"}}));
    // The same connector once more, now without a second "objects", so that the repeated keys
    // inside an entry can be seen.
    Drawing entry =
        ParseDrawing(Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],)"
                           R"( "points": [[0, 0], [2, 0], [2, 2]], "id": "W2"})"),
                     "twice.json");
    // Both the id and the three points come from the later keys; the two points read first must
    // not remain in front of them.
    EXPECT_EQ(entry.objects[0],
              (DrawingItem{"W2", ObjectKind::Connector, {{0, 0}, {2, 0}, {2, 2}}, {}}));
}

// Covers the three kinds in one text, with an unknown field in an object and another in the
// drawing, neither of which may cause a refusal.
TEST(DrawingFile, ReadsEveryKindAndIgnoresUnknownFields) {
    Drawing drawing = ParseDrawing(
        Drawn(R"({"id": "W1", "kind": "connector", "colour": "red", "points": [[0, 0], [1, 0]],)"
              R"( "gaps": [[0.4, 0, 0.6, 0]]},)"
              R"({"id": "L1", "kind": "line", "points": [[0.5, -1], [0.5, 1]]},)"
              R"({"id": "S1", "kind": "other", "points": [[2, 2], [3, 3], [2, 3]]})",
              R"(, "source": "hand made", "selection": ["W1", "L1"])"),
        "plant.json");

    ASSERT_EQ(drawing.objects.size(), 3u);
    // The object also carries "colour", yet equals an item built without it. A gap is four numbers
    // in a row, the last two being x2 and y2.
    EXPECT_EQ(drawing.objects[0],
              (DrawingItem{"W1", ObjectKind::Connector, {{0, 0}, {1, 0}}, {{0.4, 0, 0.6, 0}}}));
    EXPECT_EQ(drawing.objects[1].kind, ObjectKind::Line);
    EXPECT_EQ(drawing.objects[2].kind, ObjectKind::Other);
    EXPECT_EQ(drawing.objects[2].points.size(), 3u);
    // The selection keeps the order of the file.
    EXPECT_EQ(drawing.selection, (std::vector<std::string>{"W1", "L1"}));
}

// Whether read as one document or in windows, and whether they come before "objects" or
// after everything.
TEST(DrawingFile, FieldsItDoesNotKnowAreWrittenBackAsRead) {
    // Here the unknown fields are added to a finished drawing by the helper, while the next text
    // has them ahead of "version" and "objects".
    const std::string after = test::WithForeignFields(Drawn(kWire, R"(, "selection": ["W1"])"));
    const std::string first = R"({"format": "morvane-drawing", )" + test::ForeignMembers() +
                              R"(, "version": 1, "units": "m", "objects": [)" + kWire + "]}";
    for (const std::string& text : {after, first}) {
        // 0 reads the text as one document, 7 bytes cuts through keys and values, and 1 << 20
        // bytes is far more than the text holds.
        for (std::size_t windowBytes : {0, 7, 1 << 20}) {
            SCOPED_TRACE(text + " in windows of " + std::to_string(windowBytes));
            const Drawing drawing = ParseDrawing(text, "kept.json", windowBytes);
            test::ExpectForeignFieldsKept(DrawingText(drawing));
            // Checking the text alone could miss a change in the known fields, so the written
            // drawing is also read again and compared as a whole.
            EXPECT_EQ(ParseDrawing(DrawingText(drawing), "again.json"), drawing);
        }
    }
}

// The drawing read, as written again, or the message it was refused with.
std::string Outcome(const std::string& text, std::size_t windowBytes) {
    // Folds success and refusal into one string, so that two ways of reading can be compared with
    // a single equality, including the exact wording of an error.
    try {
        // The prefix keeps a drawing that was read from ever comparing equal to an error message,
        // which begins with the file name.
        return "read: " + DrawingText(ParseDrawing(text, "cut.json", windowBytes));
    } catch (const DrawingFileError& error) {
        return error.what();
    }
}

// Read in windows, however small, a text is read as it is as one document: the same
// drawing, or the same refusal, also where a window or a batch of entries ends inside a
// string, an escape or a number, and where the text is cut or broken anywhere.
TEST(DrawingFile, InWindowsTheSameAsAsOneDocument) {
    // Brackets, commas and quotes sit inside strings here, where they must not end an entry. The
    // string "{\\" closes right after an escaped backslash: a scanner that took its last quote for
    // an escaped one would run on into the following text.
    const std::string drawing =
        Drawn(R"({"id": "W\"1,]}", "kind": "connector", "points": [[0, 0], [1.5e-3, 0]],)"
              R"( "gaps": [[0.4, 0, 0.6, 0]], "note": {"a": ["[", "{\\"]}}, "layer": "L"},)"
              R"( {"id": "L1", "kind": "line", "points": [[0, 1], [1, 1]]})",
              R"(, "selection": ["L1"], "gap": 0.25)");
    // Picked for the places where finding the end of an entry is hardest: entries that are no
    // objects, missing or doubled commas, surplus brackets, "objects" repeated, of another type or
    // spelled with an escape, bytes not allowed in a string, a NUL after the end, and nesting 600
    // deep. Valid and invalid texts are mixed on purpose, as only agreement between the ways of
    // reading is tested.
    std::vector<std::string> texts = {
        drawing,
        Drawn(""),
        Drawn(" "),
        Drawn("1, \"a\", null, [2]"),
        Drawn(kWire + ", 7"),
        Drawn(kWire + ", " + kWire),
        Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1e999, 0]]}, {)"),
        Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]} {})"),
        Drawn(kWire + ",, " + kWire),
        Drawn(kWire + " ]"),
        Drawn(kWire + "}"),
        Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]])"),
        Drawn(R"({"id": "W1\u00e9", "kind": "connector", "points": [[0, 0], [1, 0]]})"),
        Drawn(R"({"id": "W1)"
              "\xff"
              R"(", "kind": "connector", "points": [[0, 0], [1, 0]]})"),
        Drawn(R"({"id": "W1)"
              "\t"
              R"(", "kind": "connector", "points": [[0, 0], [1, 0]]})"),
        Drawn(kWire) + std::string(1, '\0'),
        Drawn(kWire) + " x",
        Drawn(kWire, R"(, "objects": 5)"),
        R"({"objects": 5, "format": "morvane-drawing", "version": 1, "units": "m", "objects": [)" +
            kWire + "]}",
        Drawn(kWire, R"(, "obj\u0065cts": [])"),
        Drawn(kWire, R"(, "units": "mm", "version": 1e999)"),
        R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": {}})",
        R"({"objects": [)" + kWire +
            R"(], "format": "morvane-drawing", "version": 1, "units": "m"})",
        R"( {"objects" : [ )" + kWire +
            R"( ] , "format":"morvane-drawing","version":1,"units":"m"} )",
        Drawn(std::string(600, '[') + std::string(600, ']')),
        Drawn(R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]], "x": )" +
              std::string(600, '[') + std::string(600, ']') + "}"),
        "[" + drawing + "]",
        "{}",
        "",
    };
    // The drawing cut short at every length, and with a character that matters to the
    // windows put in at every place.
    for (std::size_t length = 0; length < drawing.size(); ++length) {
        // Length 0 gives the empty text. The full drawing is not among the cuts, but is already
        // the first entry of the list.
        texts.push_back(drawing.substr(0, length));
        // Each place yields eight texts, one cut and seven with a character replaced. The
        // replacement overwrites one character, so the length stays the same and later characters
        // keep their offsets relative to the windows.
        for (char put : {'"', '\\', ',', ']', '}', '[', '{'}) {
            texts.push_back(drawing);
            texts.back()[length] = put;
        }
    }
    for (const std::string& text : texts) {
        // The reading as one document is the reference. It is not compared with a fixed
        // expectation, so a fault common to both ways has to be caught by the other tests.
        const std::string whole = Outcome(text, 0);
        // With 1 byte a window ends after every character, so each escape, number and key is split
        // at each possible point. The small odd sizes shift the cuts, and the largest takes the
        // text in one piece.
        for (std::size_t windowBytes : {1, 2, 3, 7, 64, 1 << 20}) {
            // Stops at the first difference; going on could print thousands of texts with the same
            // cause.
            ASSERT_EQ(Outcome(text, windowBytes), whole)
                << "in windows of " << windowBytes << " bytes:\n"
                << text;
        }
    }
}

// A file larger than a window, with an entry larger than one, is read as its text is.
TEST(DrawingFile, AFileOfManyWindowsIsReadAsItsText) {
    testing::TempFolder folder;
    Drawing drawing;
    for (int i = 0; i < 20000; ++i) {
        // Each connector is a vertical line at its own x, i * 0.5, so entries that were lost,
        // repeated or swapped at a window's edge would make the comparison fail.
        drawing.objects.push_back({"W" + std::to_string(i),
                                   ObjectKind::Connector,
                                   {{i * 0.5, 0.25}, {i * 0.5, 9.75}},
                                   {}});
    }
    // The reference stays valid because nothing is added to drawing.objects after this; another
    // push_back could move the items.
    DrawingItem& large = drawing.objects[7];
    for (int k = 0; k < 100000; ++k) {
        // Makes one entry 100002 points long. A third has no short decimal form, so each point
        // also takes many characters in the file.
        large.points.push_back({k * 1e-3, 1.0 / 3.0});
    }
    const auto file = folder / "large.json";
    SaveDrawing(drawing, file);
    // Guards the purpose of the test: should the window size be raised beyond half the file, this
    // fails instead of letting the test pass without crossing several windows.
    ASSERT_GT(std::filesystem::file_size(file), 2 * kDrawingWindowBytes);

    EXPECT_EQ(LoadDrawing(file), drawing);
}

// Numbers have to be written with enough digits to give back the same double. The values are
// chosen to fail otherwise: 0.30000000000000004 is the double next to 0.3, -7e-310 is subnormal,
// and 999999999.99999988 is the last double below the bound of 1e9, which rounding would turn into
// 1e9.
TEST(DrawingFile, SavedAndLoadedAgainIsTheSameDrawingToTheLastBit) {
    testing::TempFolder folder;
    Drawing drawing;
    // The quotes in the first id need escaping in the file. S1 repeats a point, which is allowed
    // since two distinct points remain, and the repetition must survive.
    drawing.objects = {{"W \"1\"",
                        ObjectKind::Connector,
                        {{0.1, 0.2}, {1.0 / 3.0, -7e-310}, {5, 6}},
                        {{0.30000000000000004, 0.2, 999999999.99999988, -0.0}}},
                       {"L1", ObjectKind::Line, {{0.5, -1}, {0.5, 1}}, {}, "Bus lines"},
                       {"S1", ObjectKind::Other, {{2, 2}, {2, 2}, {3, 2}}, {}}};
    drawing.selection = {"L1"};
    drawing.id = "{5b0c1d2e-0f3a-4b6c-9d8e-7f6a5b4c3d2e}";
    const auto file = folder / "round.json";

    SaveDrawing(drawing, file);
    Drawing again = LoadDrawing(file);

    EXPECT_EQ(again, drawing);
    // Saves what was loaded over the file that already exists, so replacing a file and a second
    // trip are covered as well.
    SaveDrawing(again, file);
    EXPECT_EQ(LoadDrawing(file), drawing);
}

TEST(DrawingFile, UnitsAreMetresInsideAndTheFilesOwnWhenSaved) {
    // The first element is spelled out as a std::pair so that the type of the list can be deduced;
    // the others are then converted to it.
    for (const auto& [units, metres] : {std::pair{"m", 1.0}, {"mm", 0.001}, {"in", 0.0254}}) {
        SCOPED_TRACE(units);
        // The same numbers are read under each unit. The gap lies on the wire, whose slope is 40 /
        // 250 = 0.16: x of 100 and 110 give y of 16 and 17.6.
        const std::string text =
            std::string(R"({"format": "morvane-drawing", "version": 1, )") + R"("units": ")" +
            units + R"(", "objects": [)" +
            R"({"id": "W1", "kind": "connector", "points": [[0, 0], [250, 40]],)" +
            R"( "gaps": [[100, 16, 110, 17.6]]}]})";
        const Drawing drawing = ParseDrawing(text, "units.json");
        EXPECT_EQ(drawing.units, units);
        const DrawingItem& wire = drawing.objects.at(0);
        // In memory lengths are metres whatever the file says: 250 becomes 0.25 for "mm" and 6.35
        // for "in".
        EXPECT_DOUBLE_EQ(wire.points.at(1).x, 250 * metres);
        EXPECT_DOUBLE_EQ(wire.points.at(1).y, 40 * metres);
        EXPECT_DOUBLE_EQ(wire.gaps.at(0).x2, 110 * metres);
        EXPECT_DOUBLE_EQ(wire.gaps.at(0).y2, 17.6 * metres);

        const std::string saved = DrawingText(drawing);
        // Saving has to turn metres back into the drawing's own unit and arrive at exactly 250 and
        // 40. A conversion that left 249.99999999999997 would fail here.
        EXPECT_NE(saved.find("[250.0,40.0]"), std::string::npos) << saved;
        const Drawing again = ParseDrawing(saved, "again.json");
        EXPECT_DOUBLE_EQ(again.objects.at(0).gaps.at(0).y2, wire.gaps.at(0).y2);
    }
}

// Takes a drawing from the shared folder next to the source directory. The macro has to be a
// string literal set by the build, as it is joined to the path at compile time.
TEST(DrawingFile, ARealDrawingSurvivesARoundTrip) {
    testing::TempFolder folder;
    Drawing drawing =
        LoadDrawing(MORVANE_SOURCE_DIR "/../shared/drawings/kicad_video_muxdata.json");
    // The round trip alone would not notice objects dropped by the first load, since both sides
    // would lack them, so the number is fixed here.
    ASSERT_EQ(drawing.objects.size(), 316u);

    SaveDrawing(drawing, folder / "copy.json");

    EXPECT_EQ(LoadDrawing(folder / "copy.json"), drawing);
}

// Only the name is looked for, which leaves the wording of the reason open.
TEST(DrawingFile, AFileThatCannotBeOpenedIsNamed) {
    testing::TempFolder folder;
    try {
        LoadDrawing(folder / "missing.json");
        FAIL();
    } catch (const DrawingFileError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.json"), std::string::npos);
    }
}

// A POSIX system lets a folder be opened for reading and fails only when bytes are asked for, so a
// failed open cannot be relied on to catch this. The whole message is compared.
TEST(DrawingFile, AFolderIsRefusedNamingIt) {
    testing::TempFolder folder;
    try {
        LoadDrawing(folder.Path());
        FAIL() << "accepted";
    } catch (const DrawingFileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  folder.Path().string() + ": is a folder, not a drawing");
    }
}

// Saving goes through a partial file beside the target, so a write that fails must not have
// touched the target.
TEST(DrawingFile, AFailedSaveLeavesTheFileAsItWas) {
    testing::TempFolder folder;
    const auto file = folder / "kept.json";
    Drawing drawing;
    drawing.objects = {{"W1", ObjectKind::Connector, {{0, 0}, {1, 0}}, {}}};
    // Has to come before the folder is created below, or this first save would fail as well and
    // there would be no earlier content to keep.
    SaveDrawing(drawing, file);
    // A folder where the partial file would go makes the write fail.
    std::filesystem::create_directory(folder / "kept.json.partial");

    Drawing changed = drawing;
    // Makes the second drawing differ from the first, so the last comparison can tell whether any
    // of it reached the file.
    changed.objects[0].gaps = {{0.4, 0, 0.6, 0}};
    EXPECT_THROW(SaveDrawing(changed, file), DrawingFileError);

    // Equality with the first drawing shows that the file is still complete and readable, not
    // merely present.
    EXPECT_EQ(LoadDrawing(file), drawing);
}

}  // namespace
}  // namespace morvane::host
