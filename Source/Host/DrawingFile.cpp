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

    // `field()` names the number.
    template <class Field>
    double Number(const json& value, const Field& field) const {
        if (!value.is_number()) {
            Refuse(field(), "must be a number");
        }
        double number = value.get<double>();
        if (!std::isfinite(number)) {
            Refuse(field(), "must be a finite number");
        }
        return number;
    }

    // An array of exactly `count` numbers (at most four), named by `field()`.
    template <class Field>
    std::array<double, 4> Numbers(const json& value, const Field& field, std::size_t count) const {
        if (!value.is_array() || value.size() != count) {
            Refuse(field(), "must be an array of " + std::to_string(count) + " numbers");
        }
        std::array<double, 4> numbers{};
        for (std::size_t i = 0; i < count; ++i) {
            numbers[i] = Number(value[i], [&] { return field() + "[" + std::to_string(i) + "]"; });
        }
        return numbers;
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

ObjectKind KindOf(const Place& place, const json& value) {
    std::string kind = place.String(value, "kind");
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

std::vector<Point> PointsOf(const Place& place, const json& value, ObjectKind kind) {
    if (!value.is_array()) {
        place.Refuse("points", "must be an array of [x, y] pairs");
    }
    std::vector<Point> points;
    points.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto xy = place.Numbers(
            value[i], [&] { return "points[" + std::to_string(i) + "]"; }, 2);
        points.push_back(Point{xy[0], xy[1]});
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

Gaps GapsOf(const Place& place, const json& value) {
    if (!value.is_array()) {
        place.Refuse("gaps", "must be an array of [x1, y1, x2, y2] gaps");
    }
    Gaps gaps;
    gaps.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto ends = place.Numbers(
            value[i], [&] { return "gaps[" + std::to_string(i) + "]"; }, 4);
        gaps.push_back(Gap{ends[0], ends[1], ends[2], ends[3]});
    }
    return gaps;
}

DrawingItem ItemOf(const std::string& file, const json& value, std::size_t index) {
    Place unnamed(file, index);
    if (!value.is_object()) {
        unnamed.Refuse("objects", "each object must be a JSON object");
    }
    DrawingItem item;
    item.id = unnamed.String(unnamed.Required(value, "id"), "id");
    if (item.id.empty()) {
        unnamed.Refuse("id", "must not be empty");
    }
    Place place(file, index, &item.id);
    item.kind = KindOf(place, place.Required(value, "kind"));
    item.points = PointsOf(place, place.Required(value, "points"), item.kind);
    if (item.kind == ObjectKind::Connector && value.contains("gaps")) {
        item.gaps = GapsOf(place, value["gaps"]);
    }
    return item;
}

// Reads a drawing as the JSON reader goes: the drawing's own fields into a small
// document, and each entry of "objects" into a document of its own that becomes an
// item as soon as it is complete, so that a large file never stands in memory as one
// document. Items stop at the first entry refused; that refusal waits until the
// drawing's own fields have been checked, as the whole file has to be read first.
// The reader knows where it is, so that a number too large for a double, which the
// JSON reader refuses, is named with its object and field.
class DrawingReader {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<json>;

    explicit DrawingReader(const std::string& file) : m_file(file), m_rootDom(m_root) {}

    bool null() {
        return Scalar([](Dom& dom) { return dom.null(); });
    }
    bool boolean(bool value) {
        return Scalar([&](Dom& dom) { return dom.boolean(value); });
    }
    bool number_integer(json::number_integer_t value) {
        return Scalar([&](Dom& dom) { return dom.number_integer(value); });
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return Scalar([&](Dom& dom) { return dom.number_unsigned(value); });
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Scalar([&](Dom& dom) { return dom.number_float(value, text); });
    }
    bool string(json::string_t& value) {
        // The id of an object of "objects", for naming it.
        if (m_frames.size() == 3 && m_frames[0].key == "objects" && m_frames[2].key == "id") {
            m_frames[2].id = value;
        }
        return Scalar([&](Dom& dom) { return dom.string(value); });
    }
    bool binary(json::binary_t& value) {
        return Scalar([&](Dom& dom) { return dom.binary(value); });
    }
    bool start_object(std::size_t size) {
        Dom& dom = Opening();
        m_frames.emplace_back();
        return dom.start_object(size);
    }
    bool key(json::string_t& key) {
        m_frames.back().key = key;
        if (!m_entryDom && m_frames.size() == 1 && key == "objects") {
            // A later "objects" replaces an earlier one, as in the document.
            m_items.clear();
            m_refused.reset();
        }
        return Current().key(key);
    }
    bool end_object() {
        m_frames.pop_back();
        return Closed(Current().end_object());
    }
    bool start_array(std::size_t size) {
        Dom& dom = Opening();
        m_frames.emplace_back().array = true;
        return dom.start_array(size);
    }
    bool end_array() {
        m_frames.pop_back();
        return Closed(Current().end_array());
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

    // Whether the next value is an entry of the drawing's "objects".
    bool AtEntry() const {
        return !m_entryDom && m_frames.size() == 2 && !m_frames[0].array &&
               m_frames[0].key == "objects" && m_frames[1].array;
    }

    Dom& Current() { return m_entryDom ? *m_entryDom : m_rootDom; }

    // Where an object or array that starts now goes.
    Dom& Opening() {
        if (AtEntry()) {
            m_entry = json();
            m_entryDom.emplace(m_entry);
        }
        return Current();
    }

    // An object or array has ended: an entry it completes becomes an item.
    bool Closed(bool result) {
        if (m_entryDom && m_frames.size() == 2) {
            m_entryDom.reset();
            Take();
        }
        return Value(result);
    }

    template <class Event>
    bool Scalar(const Event& event) {
        if (!AtEntry()) {
            return Value(event(Current()));
        }
        m_entry = json();
        Dom dom(m_entry);
        const bool result = event(dom);
        Take();
        return Value(result);
    }

    void Take() {
        if (!m_refused) {
            try {
                m_items.push_back(ItemOf(m_file, m_entry, m_frames[1].index));
            } catch (const DrawingFileError& error) {
                m_refused = error;
            }
        }
        m_entry = json();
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
    json m_entry;
    std::optional<Dom> m_entryDom;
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
