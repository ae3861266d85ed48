#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// The drawing's own fields. Its "objects" entries are read and checked one by one into
// items; here is only whether the field was there and was an array.
struct DrawingFields {
    bool isObject = false;
    TextField format;
    IntegerField version;
    TextField units;
    TextField id;
    NumberField gap;
    FieldShape objects;
    ReadField<std::vector<TextField>> selection;
};

}  // namespace morvane::host
