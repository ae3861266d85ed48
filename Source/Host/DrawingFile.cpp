#include "Host/DrawingFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

namespace morvane::host {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "morvane-drawing";
constexpr int kVersion = 1;

// Where a fault lies: the file, then the object (or the drawing itself).
class Place {
  public:
    Place(std::string file, std::string object)
        : m_file(std::move(file)), m_object(std::move(object)) {}

    [[noreturn]] void Refuse(const std::string& field, const std::string& problem) const {
        throw DrawingFileError(m_file + ": " + m_object + ": field \"" + field + "\": " + problem);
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

    double Number(const json& value, const std::string& field) const {
        if (!value.is_number()) {
            Refuse(field, "must be a number");
        }
        double number = value.get<double>();
        if (!std::isfinite(number)) {
            Refuse(field, "must be a finite number");
        }
        return number;
    }

    // An array of exactly `count` numbers.
    std::vector<double> Numbers(const json& value, const std::string& field,
                                std::size_t count) const {
        if (!value.is_array() || value.size() != count) {
            Refuse(field, "must be an array of " + std::to_string(count) + " numbers");
        }
        std::vector<double> numbers;
        for (std::size_t i = 0; i < count; ++i) {
            numbers.push_back(Number(value[i], field + "[" + std::to_string(i) + "]"));
        }
        return numbers;
    }

  private:
    std::string m_file;
    std::string m_object;
};

// Builds the document and knows where it is in it, so that a number too large for a
// double, which the JSON reader refuses, is named with its object and field.
class LocatingReader {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<json>;

    LocatingReader(json& root, std::string file) : m_dom(root), m_file(std::move(file)) {}

    bool null() { return Value(m_dom.null()); }
    bool boolean(bool value) { return Value(m_dom.boolean(value)); }
    bool number_integer(json::number_integer_t value) { return Value(m_dom.number_integer(value)); }
    bool number_unsigned(json::number_unsigned_t value) {
        return Value(m_dom.number_unsigned(value));
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Value(m_dom.number_float(value, text));
    }
    bool string(json::string_t& value) {
        // The id of an object of "objects", for naming it.
        if (m_frames.size() == 3 && m_frames[0].key == "objects" && m_frames[2].key == "id") {
            m_frames[2].id = value;
        }
        return Value(m_dom.string(value));
    }
    bool binary(json::binary_t& value) { return Value(m_dom.binary(value)); }
    bool start_object(std::size_t size) {
        m_frames.emplace_back();
        return m_dom.start_object(size);
    }
    bool key(json::string_t& key) {
        m_frames.back().key = key;
        return m_dom.key(key);
    }
    bool end_object() {
        m_frames.pop_back();
        return Value(m_dom.end_object());
    }
    bool start_array(std::size_t size) {
        m_frames.emplace_back().array = true;
        return m_dom.start_array(size);
    }
    bool end_array() {
        m_frames.pop_back();
        return Value(m_dom.end_array());
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        if (error.id == 406) {
            throw DrawingFileError(m_file + ": " + Object() + ": field \"" + Field() +
                                   "\": must be a finite number");
        }
        throw DrawingFileError(m_file + ": not a JSON document: " + error.what());
    }

  private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
        std::string id;
    };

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

    Dom m_dom;
    std::string m_file;
    std::vector<Frame> m_frames;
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
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto xy = place.Numbers(value[i], "points[" + std::to_string(i) + "]", 2);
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
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto ends = place.Numbers(value[i], "gaps[" + std::to_string(i) + "]", 4);
        gaps.push_back(Gap{ends[0], ends[1], ends[2], ends[3]});
    }
    return gaps;
}

DrawingItem ItemOf(const std::string& file, const json& value, std::size_t index) {
    std::string position = "objects[" + std::to_string(index) + "]";
    Place unnamed(file, position);
    if (!value.is_object()) {
        unnamed.Refuse("objects", "each object must be a JSON object");
    }
    DrawingItem item;
    item.id = unnamed.String(unnamed.Required(value, "id"), "id");
    if (item.id.empty()) {
        unnamed.Refuse("id", "must not be empty");
    }
    Place place(file, "object \"" + item.id + "\" (" + position + ")");
    item.kind = KindOf(place, place.Required(value, "kind"));
    item.points = PointsOf(place, place.Required(value, "points"), item.kind);
    if (item.kind == ObjectKind::Connector && value.contains("gaps")) {
        item.gaps = GapsOf(place, value["gaps"]);
    }
    return item;
}

}  // namespace

Drawing ParseDrawing(std::string_view text, const std::string& file) {
    json root;
    LocatingReader reader(root, file);
    json::sax_parse(text, &reader);
    Place place(file, "drawing");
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
    std::set<std::string> ids;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        DrawingItem item = ItemOf(file, objects[i], i);
        if (!ids.insert(item.id).second) {
            Place(file, "object \"" + item.id + "\" (objects[" + std::to_string(i) + "])")
                .Refuse("id", "another object has this id");
        }
        drawing.objects.push_back(std::move(item));
    }
    if (root.contains("selection")) {
        const json& selection = root["selection"];
        if (!selection.is_array()) {
            place.Refuse("selection", "must be an array of object ids");
        }
        for (std::size_t i = 0; i < selection.size(); ++i) {
            std::string field = "selection[" + std::to_string(i) + "]";
            std::string id = place.String(selection[i], field);
            if (ids.count(id) == 0) {
                place.Refuse(field, "no object has the id \"" + id + "\"");
            }
            drawing.selection.push_back(std::move(id));
        }
    }
    return drawing;
}

Drawing LoadDrawing(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DrawingFileError(file.string() + ": cannot be opened for reading");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw DrawingFileError(file.string() + ": cannot be read");
    }
    return ParseDrawing(text.str(), file.string());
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
