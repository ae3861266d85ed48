#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace morvane::host {

constexpr const char* kDrawingFormat = "morvane-drawing";
constexpr int kDrawingVersion = 1;

// The fields of a drawing file as the reader found them, before they are checked. Of a
// key given twice the last counts, as in a JSON document. A new field is a member here,
// a key in the reader (DrawingReader.cpp) and a check (DrawingFieldChecks.cpp).

// Whether a field was there and whether its value had the type the field needs.
struct FieldShape {
    bool present = false;
    bool wellTyped = false;
};

// A field holding one value, and the value when it was well typed.
template <class Value>
struct ReadField : FieldShape {
    Value value{};
};

using TextField = ReadField<std::string>;
using IntegerField = ReadField<std::int64_t>;
using NumberField = ReadField<double>;
using FlagField = ReadField<bool>;
// One [x, y] pair: well typed when it is an array of exactly two numbers.
using PairField = ReadField<std::array<double, 2>>;

// A field that must be an array of rows of `width` numbers ("points", "gaps"), checked
// as it is read: the rows' numbers, up to the first row that is not such an array.
struct RowsField {
    // What is wrong with the first faulty row, if any. Every number read is finite: the
    // reader refuses one beyond a double.
    enum class Fault { None, NotARow, NotANumber };

    explicit RowsField(std::size_t rowWidth) : width(rowWidth) {}

    // Forgets what was read, keeping the room for the numbers.
    void Clear() {
        present = false;
        isArray = false;
        numbers.clear();
        fault = Fault::None;
        faultRow = 0;
        faultColumn = 0;
    }

    std::size_t width;
    bool present = false;
    bool isArray = false;
    std::vector<double> numbers;
    Fault fault = Fault::None;
    std::size_t faultRow = 0;
    std::size_t faultColumn = 0;
};

// An entry of "objects".
struct EntryFields {
    void Clear() {
        isObject = false;
        id = {};
        kind = {};
        points.Clear();
        gaps.Clear();
        layer = {};
    }

    bool isObject = false;
    TextField id;
    TextField kind;
    RowsField points{2};
    RowsField gaps{4};
    TextField layer;
};

// An entry of "annotations": every field of every kind, each kind checking its own.
struct AnnotationFields {
    void Clear() { *this = AnnotationFields{}; }

    bool isObject = false;
    TextField kind;
    PairField at;
    PairField centre;
    RowsField points{2};
    TextField text;
    NumberField height;
    NumberField angle;
    TextField align;
    TextField valign;
    FlagField bold;
    FlagField italic;
    TextField font;
    NumberField radius;
    NumberField start;
    NumberField end;
    NumberField diameter;
    NumberField size;
    TextField fill;
    TextField fillColour;
    NumberField stroke;
    TextField colour;
    TextField layer;
};

// The drawing's "sheet".
struct SheetFields {
    bool isObject = false;
    TextField paper;
    PairField corner;
    PairField size;
    TextField title;
    TextField date;
    TextField revision;
    TextField company;
    ReadField<std::vector<TextField>> comments;
};

// The drawing's own fields. Its "objects" entries are read and checked one by one into
// items, and its "annotations" entries into annotations; here is only whether each field
// was there and was an array.
struct DrawingFields {
    bool isObject = false;
    TextField format;
    IntegerField version;
    TextField units;
    TextField id;
    NumberField gap;
    FieldShape objects;
    FieldShape annotations;
    ReadField<SheetFields> sheet;
    ReadField<std::vector<TextField>> selection;
    // Every other field: its key and its JSON text.
    std::vector<std::pair<std::string, std::string>> others;
};

}  // namespace morvane::host
