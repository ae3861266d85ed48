#include "Host/DrawingFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <system_error>

namespace morvane::host {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "morvane-drawing";
constexpr int kVersion = 1;

// Where a fault lies: the file, then the object (or the drawing itself). The
// description is put together only when something is refused.
class Place {
  public:
    // The drawing itself.
    explicit Place(const std::string& file) : m_file(file) {}
    // Entry `index` of "objects", named by its id when there is one.
    Place(const std::string& file, std::size_t index, const std::string* id = nullptr)
        : m_file(file), m_index(index), m_id(id) {}

    [[noreturn]] void Refuse(const std::string& field, const std::string& problem) const {
        throw DrawingFileError(m_file + ": " + Object() + ": field \"" + field + "\": " + problem);
    }

    const json& Required(const json& owner, const char* field) const {
        auto found = owner.find(field);
        if (found == owner.end()) {
            Refuse(field, "missing");
        }
        return *found;
    }

    std::string String(const json& value, const std::string& field) const {
        if (!value.is_string()) {
            Refuse(field, "must be a string");
        }
        return value.get<std::string>();
    }

  private:
    std::string Object() const {
        if (!m_index) {
            return "drawing";
        }
        std::string position = "objects[" + std::to_string(*m_index) + "]";
        return m_id != nullptr ? "object \"" + *m_id + "\" (" + position + ")" : position;
    }

    const std::string& m_file;
    std::optional<std::size_t> m_index;
    const std::string* m_id = nullptr;
};

// A text field of an entry as it was read.
struct TextField {
    bool present = false;
    bool isString = false;
    std::string value;
};

// A field of an entry that must be an array of rows of `width` numbers ("points",
// "gaps"), checked as it is read: the rows' numbers, up to the first row that is not
// such an array.
struct RowsField {
    // What is wrong with the first faulty row, if any. Every number read is finite:
    // the JSON reader refuses one beyond a double.
    enum class Fault { None, NotARow, NotANumber };

    explicit RowsField(std::size_t rowWidth) : width(rowWidth) {}

    void Clear() { *this = RowsField(width); }

    std::size_t width;
    bool present = false;
    bool isArray = false;
    std::vector<double> numbers;
    Fault fault = Fault::None;
    std::size_t faultRow = 0;
    std::size_t faultColumn = 0;
};

// An entry of "objects" as it was read. Of a key given twice the last counts, as in
// a JSON document.
struct Entry {
    bool isObject = false;
    TextField id;
    TextField kind;
    RowsField points{2};
    RowsField gaps{4};
};

void RefuseRows(const Place& place, const char* field, const RowsField& rows) {
    const std::string row = std::string(field) + "[" + std::to_string(rows.faultRow) + "]";
    const std::string number = row + "[" + std::to_string(rows.faultColumn) + "]";
    switch (rows.fault) {
        case RowsField::Fault::NotARow:
            place.Refuse(row, "must be an array of " + std::to_string(rows.width) + " numbers");
        case RowsField::Fault::NotANumber:
            place.Refuse(number, "must be a number");
        case RowsField::Fault::None:
            break;
    }
}

std::string TextOf(const Place& place, const char* field, const TextField& text) {
    if (!text.present) {
        place.Refuse(field, "missing");
    }
    if (!text.isString) {
        place.Refuse(field, "must be a string");
    }
    return text.value;
}

ObjectKind KindOf(const Place& place, const TextField& field) {
    std::string kind = TextOf(place, "kind", field);
    if (kind == "connector") {
        return ObjectKind::Connector;
    }
    if (kind == "line") {
        return ObjectKind::Line;
    }
    if (kind == "other") {
        return ObjectKind::Other;
    }
    place.Refuse("kind", "must be \"connector\", \"line\" or \"other\", not \"" + kind + "\"");
}

const char* NameOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Connector:
            return "connector";
        case ObjectKind::Line:
            return "line";
        case ObjectKind::Other:
            break;
    }
    return "other";
}

std::vector<Point> PointsOf(const Place& place, const RowsField& field, ObjectKind kind) {
    if (!field.present) {
        place.Refuse("points", "missing");
    }
    if (!field.isArray) {
        place.Refuse("points", "must be an array of [x, y] pairs");
    }
    RefuseRows(place, "points", field);
    std::vector<Point> points;
    points.reserve(field.numbers.size() / 2);
    for (std::size_t i = 0; i + 1 < field.numbers.size(); i += 2) {
        points.push_back(Point{field.numbers[i], field.numbers[i + 1]});
    }
    if (kind == ObjectKind::Connector && points.size() < 2) {
        place.Refuse("points", "a connector needs at least two points");
    }
    if (kind == ObjectKind::Line && points.size() != 2) {
        place.Refuse("points", "a line has exactly two points");
    }
    if (std::adjacent_find(points.begin(), points.end(), std::not_equal_to<>()) == points.end()) {
        place.Refuse("points", "needs at least two distinct points");
    }
    return points;
}

Gaps GapsOf(const Place& place, const RowsField& field) {
    if (!field.isArray) {
        place.Refuse("gaps", "must be an array of [x1, y1, x2, y2] gaps");
    }
    RefuseRows(place, "gaps", field);
    Gaps gaps;
    gaps.reserve(field.numbers.size() / 4);
    for (std::size_t i = 0; i + 3 < field.numbers.size(); i += 4) {
        const double* ends = &field.numbers[i];
        gaps.push_back(Gap{ends[0], ends[1], ends[2], ends[3]});
    }
    return gaps;
}

DrawingItem ItemOf(const std::string& file, const Entry& entry, std::size_t index) {
    Place unnamed(file, index);
    if (!entry.isObject) {
        unnamed.Refuse("objects", "each object must be a JSON object");
    }
    DrawingItem item;
    item.id = TextOf(unnamed, "id", entry.id);
    if (item.id.empty()) {
        unnamed.Refuse("id", "must not be empty");
    }
    Place place(file, index, &item.id);
    item.kind = KindOf(place, entry.kind);
    item.points = PointsOf(place, entry.points, item.kind);
    if (item.kind == ObjectKind::Connector && entry.gaps.present) {
        item.gaps = GapsOf(place, entry.gaps);
    }
    return item;
}

// Reads a drawing as the JSON reader goes: the drawing's own fields into a small
// document, and each entry of "objects" straight into its fields, which become an
// item as soon as the entry is complete, so that a large file never stands in memory
// as a document. Items stop at the first entry refused; that refusal waits until the
// drawing's own fields have been checked, as the whole file has to be read first.
// The reader knows where it is, so that a number too large for a double, which the
// JSON reader refuses, is named with its object and field.
class DrawingReader {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<json>;

    explicit DrawingReader(const std::string& file) : m_file(file), m_rootDom(m_root) {}

    bool null() {
        return Scalar(Read::Other, [](Dom& dom) { return dom.null(); });
    }
    bool boolean(bool value) {
        return Scalar(Read::Other, [&](Dom& dom) { return dom.boolean(value); });
    }
    bool number_integer(json::number_integer_t value) {
        m_number = static_cast<double>(value);
        return Scalar(Read::Number, [&](Dom& dom) { return dom.number_integer(value); });
    }
    bool number_unsigned(json::number_unsigned_t value) {
        m_number = static_cast<double>(value);
        return Scalar(Read::Number, [&](Dom& dom) { return dom.number_unsigned(value); });
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        m_number = value;
        return Scalar(Read::Number, [&](Dom& dom) { return dom.number_float(value, text); });
    }
    bool string(json::string_t& value) {
        // The id of an object of "objects", for naming it.
        if (m_frames.size() == 3 && m_frames[0].key == "objects" && m_frames[2].key == "id") {
            m_frames[2].id = value;
        }
        m_text = &value;
        return Scalar(Read::String, [&](Dom& dom) { return dom.string(value); });
    }
    bool binary(json::binary_t& value) {
        return Scalar(Read::Other, [&](Dom& dom) { return dom.binary(value); });
    }
    bool start_object(std::size_t size) {
        bool result = true;
        if (InEntries()) {
            EntryValue(Read::Object);
        } else {
            result = m_rootDom.start_object(size);
        }
        m_frames.emplace_back();
        return result;
    }
    bool key(json::string_t& key) {
        m_frames.back().key = key;
        if (m_frames.size() == 3 && InEntries()) {
            EntryKey(key);
            return true;
        }
        if (m_frames.size() == 1 && key == "objects") {
            // A later "objects" replaces an earlier one, as in the document.
            m_items.clear();
            m_refused.reset();
        }
        return InEntries() || m_rootDom.key(key);
    }
    bool end_object() {
        m_frames.pop_back();
        if (InEntries()) {
            EntryEnded(0);
            return Value(true);
        }
        return Value(m_rootDom.end_object());
    }
    bool start_array(std::size_t size) {
        bool result = true;
        if (InEntries()) {
            EntryValue(Read::Array);
        } else {
            // The drawing's own "objects": its entries are read apart.
            m_entriesOpen =
                m_frames.size() == 1 && !m_frames[0].array && m_frames[0].key == "objects";
            result = m_rootDom.start_array(size);
        }
        m_frames.emplace_back().array = true;
        return result;
    }
    bool end_array() {
        const std::size_t length = m_frames.back().index;
        m_frames.pop_back();
        if (InEntries()) {
            EntryEnded(length);
            return Value(true);
        }
        m_entriesOpen = false;
        return Value(m_rootDom.end_array());
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        if (error.id == 406 && m_frames.empty()) {
            // A lone number: there is no field to name.
            throw DrawingFileError(
                m_file + ": drawing: field \"format\": the file must hold one JSON object");
        }
        if (error.id == 406) {
            throw DrawingFileError(m_file + ": " + Object() + ": field \"" + Field() +
                                   "\": must be a finite number");
        }
        throw DrawingFileError(m_file + ": not a JSON document: " + error.what());
    }

    // The drawing without its "objects" entries, which are held apart as items.
    const json& Root() const { return m_root; }
    std::vector<DrawingItem>& Items() { return m_items; }
    const std::optional<DrawingFileError>& Refused() const { return m_refused; }

  private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
        std::string id;
    };

    enum class Read { Number, String, Other, Object, Array };
    enum class FieldName { Id, Kind, Points, Gaps, Other };

    // Whether values now are entries of the drawing's "objects" or lie inside one.
    bool InEntries() const { return m_entriesOpen && m_frames.size() >= 2; }

    template <class Event>
    bool Scalar(Read read, const Event& event) {
        if (!InEntries()) {
            return Value(event(m_rootDom));
        }
        EntryValue(read);
        if (m_frames.size() == 2) {
            // A lone value where an entry should be.
            Take();
        }
        return Value(true);
    }

    RowsField* Rows() {
        if (m_field == FieldName::Points) {
            return &m_entry.points;
        }
        return m_field == FieldName::Gaps ? &m_entry.gaps : nullptr;
    }

    // A value starts at the current depth inside "objects": an entry (depth 2), a
    // field of one (3), a row of "points" or "gaps" (4) or a number of a row (5).
    void EntryValue(Read read) {
        const std::size_t depth = m_frames.size();
        if (depth == 2) {
            m_entry = Entry();
            m_entry.isObject = read == Read::Object;
            return;
        }
        if (!m_entry.isObject) {
            return;
        }
        RowsField* rows = Rows();
        if (depth == 3) {
            if (m_field == FieldName::Id || m_field == FieldName::Kind) {
                TextField& text = m_field == FieldName::Id ? m_entry.id : m_entry.kind;
                text.isString = read == Read::String;
                if (text.isString) {
                    text.value = *m_text;
                }
            } else if (rows != nullptr) {
                rows->isArray = read == Read::Array;
            }
            return;
        }
        if (rows == nullptr || !rows->isArray || rows->fault != RowsField::Fault::None) {
            return;
        }
        if (depth == 4) {
            if (read != Read::Array) {
                Fault(*rows, RowsField::Fault::NotARow, 0);
            }
            return;
        }
        if (depth == 5 && m_frames[3].array) {
            const std::size_t column = m_frames[4].index;
            if (read != Read::Number) {
                m_rowFault = m_rowFault ? m_rowFault : std::optional<std::size_t>(column);
            } else if (column < rows->width) {
                m_row[column] = m_number;
            }
        }
    }

    void EntryKey(const std::string& key) {
        if (!m_entry.isObject) {
            return;
        }
        m_field = key == "id"       ? FieldName::Id
                  : key == "kind"   ? FieldName::Kind
                  : key == "points" ? FieldName::Points
                  : key == "gaps"   ? FieldName::Gaps
                                    : FieldName::Other;
        if (m_field == FieldName::Id || m_field == FieldName::Kind) {
            TextField& text = m_field == FieldName::Id ? m_entry.id : m_entry.kind;
            text = TextField{true, false, {}};
        } else if (RowsField* rows = Rows()) {
            rows->Clear();
            rows->present = true;
        }
    }

    // An object or array inside "objects" has ended, now at the current depth.
    void EntryEnded(std::size_t length) {
        const std::size_t depth = m_frames.size();
        if (depth == 2) {
            Take();
            return;
        }
        RowsField* rows = Rows();
        if (depth == 4 && m_entry.isObject && rows != nullptr && rows->isArray &&
            rows->fault == RowsField::Fault::None && m_frames[3].array) {
            // A row that was an array: its length and numbers decide.
            if (length != rows->width) {
                Fault(*rows, RowsField::Fault::NotARow, 0);
            } else if (m_rowFault) {
                Fault(*rows, RowsField::Fault::NotANumber, *m_rowFault);
            } else {
                rows->numbers.insert(rows->numbers.end(), m_row.begin(),
                                     m_row.begin() + rows->width);
            }
        }
        if (depth == 4) {
            m_rowFault.reset();
        }
    }

    // The row being read at depth 4 is the first faulty one of its field.
    void Fault(RowsField& rows, RowsField::Fault fault, std::size_t column) {
        rows.fault = fault;
        rows.faultRow = m_frames[3].index;
        rows.faultColumn = column;
    }

    void Take() {
        if (!m_refused) {
            try {
                m_items.push_back(ItemOf(m_file, m_entry, m_frames[1].index));
            } catch (const DrawingFileError& error) {
                m_refused = error;
            }
        }
    }

    bool Value(bool result) {
        if (!m_frames.empty() && m_frames.back().array) {
            ++m_frames.back().index;
        }
        return result;
    }

    bool InObject() const { return m_frames.size() >= 3 && m_frames[0].key == "objects"; }

    std::string Object() const {
        if (!InObject()) {
            return "drawing";
        }
        std::string position = "objects[" + std::to_string(m_frames[1].index) + "]";
        return m_frames[2].id.empty() ? position
                                      : "object \"" + m_frames[2].id + "\" (" + position + ")";
    }

    // The field from the innermost object down.
    std::string Field() const {
        std::size_t first = InObject() ? 2 : 0;
        std::string field = m_frames[first].key;
        for (std::size_t i = first + 1; i < m_frames.size(); ++i) {
            field += m_frames[i].array ? "[" + std::to_string(m_frames[i].index) + "]"
                                       : "." + m_frames[i].key;
        }
        return field;
    }

    const std::string& m_file;
    json m_root;
    Dom m_rootDom;
    bool m_entriesOpen = false;
    Entry m_entry;
    FieldName m_field = FieldName::Other;
    // The row being read, and its first value that is not a number.
    std::array<double, 4> m_row{};
    std::optional<std::size_t> m_rowFault;
    // The scalar being read.
    double m_number = 0.0;
    const std::string* m_text = nullptr;
    std::vector<Frame> m_frames;
    std::vector<DrawingItem> m_items;
    std::optional<DrawingFileError> m_refused;
};

// Positions of the items ordered by id, equal ids in file order.
std::vector<std::uint32_t> ById(const std::vector<DrawingItem>& items) {
    std::vector<std::uint32_t> order(items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t l, std::uint32_t r) { return items[l].id < items[r].id; });
    return order;
}

// The first item, in file order, whose id an earlier item has.
std::optional<std::size_t> FirstRepeatedId(const std::vector<DrawingItem>& items,
                                           const std::vector<std::uint32_t>& byId) {
    std::optional<std::size_t> first;
    for (std::size_t k = 1; k < byId.size(); ++k) {
        const bool repeats = items[byId[k]].id == items[byId[k - 1]].id;
        const bool secondOfItsId = k < 2 || items[byId[k - 2]].id != items[byId[k]].id;
        if (repeats && secondOfItsId && (!first || byId[k] < *first)) {
            first = byId[k];
        }
    }
    return first;
}

bool HasId(const std::vector<DrawingItem>& items, const std::vector<std::uint32_t>& byId,
           const std::string& id) {
    const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                        [&](std::uint32_t position, const std::string& wanted) {
                                            return items[position].id < wanted;
                                        });
    return found != byId.end() && items[*found].id == id;
}

template <class Input>
Drawing ReadDrawing(Input&& input, const std::string& file) {
    DrawingReader reader(file);
    json::sax_parse(std::forward<Input>(input), &reader);
    const json& root = reader.Root();
    Place place(file);
    if (!root.is_object()) {
        place.Refuse("format", "the file must hold one JSON object");
    }
    if (place.String(place.Required(root, "format"), "format") != kFormat) {
        place.Refuse("format", std::string("must be \"") + kFormat + "\"");
    }
    const json& version = place.Required(root, "version");
    if (!version.is_number_integer() || version.get<long long>() != kVersion) {
        place.Refuse("version", "must be " + std::to_string(kVersion));
    }
    Drawing drawing;
    drawing.units = place.String(place.Required(root, "units"), "units");
    const json& objects = place.Required(root, "objects");
    if (!objects.is_array()) {
        place.Refuse("objects", "must be an array");
    }
    std::vector<DrawingItem>& items = reader.Items();
    const std::vector<std::uint32_t> byId = ById(items);
    if (const auto repeated = FirstRepeatedId(items, byId)) {
        Place(file, *repeated, &items[*repeated].id).Refuse("id", "another object has this id");
    }
    if (reader.Refused()) {
        throw *reader.Refused();
    }
    if (root.contains("selection")) {
        const json& selection = root["selection"];
        if (!selection.is_array()) {
            place.Refuse("selection", "must be an array of object ids");
        }
        for (std::size_t i = 0; i < selection.size(); ++i) {
            std::string field = "selection[" + std::to_string(i) + "]";
            std::string id = place.String(selection[i], field);
            if (!HasId(items, byId, id)) {
                place.Refuse(field, "no object has the id \"" + id + "\"");
            }
            drawing.selection.push_back(std::move(id));
        }
    }
    drawing.objects = std::move(items);
    return drawing;
}

}  // namespace

Drawing ParseDrawing(std::string_view text, const std::string& file) {
    return ReadDrawing(text, file);
}

Drawing LoadDrawing(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DrawingFileError(file.string() + ": cannot be opened for reading");
    }
    Drawing drawing = ReadDrawing(in, file.string());
    if (in.bad()) {
        throw DrawingFileError(file.string() + ": cannot be read");
    }
    return drawing;
}

std::string DrawingText(const Drawing& drawing) {
    using ordered = nlohmann::ordered_json;
    // One object a line, as the drawings people read and diff are laid out.
    std::string text =
        ordered{{"format", kFormat}, {"version", kVersion}, {"units", drawing.units}}.dump();
    text.pop_back();
    text += ",\n \"objects\": [";
    const char* separator = "\n  ";
    for (const DrawingItem& item : drawing.objects) {
        ordered points = ordered::array();
        for (const Point& point : item.points) {
            points.push_back(ordered::array({point.x, point.y}));
        }
        ordered object = {{"id", item.id}, {"kind", NameOf(item.kind)}, {"points", points}};
        if (!item.gaps.empty()) {
            ordered gaps = ordered::array();
            for (const Gap& gap : item.gaps) {
                gaps.push_back(ordered::array({gap.x1, gap.y1, gap.x2, gap.y2}));
            }
            object["gaps"] = gaps;
        }
        text += separator + object.dump();
        separator = ",\n  ";
    }
    text += "]";
    if (!drawing.selection.empty()) {
        text += ",\n \"selection\": " + json(drawing.selection).dump();
    }
    text += "}\n";
    return text;
}

void SaveDrawing(const Drawing& drawing, const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << DrawingText(drawing);
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw DrawingFileError(file.string() + ": cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw DrawingFileError(file.string() + ": cannot be replaced: " + error.message());
    }
}

}  // namespace morvane::host
