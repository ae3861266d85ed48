#include "Host/drawing/DrawingReader.h"

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/drawing/DrawingFieldChecks.h"
#include "Host/drawing/DrawingFields.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingSink.h"
#include "Host/drawing/DrawingWindows.h"

namespace morvane::host {

namespace {

namespace json = simdjson::ondemand;

// Deeper values are refused rather than followed, so that no file can exhaust the stack.
constexpr std::size_t kDepthLimit = 512;

// Whether `token` (with what follows it up to the next structural character) is a number
// as JSON writes them, so that one the parser refuses is known to be out of range.
bool IsJsonNumber(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r')) {
        token.remove_suffix(1);
    }
    std::size_t at = 0;
    auto digits = [&] {
        const std::size_t start = at;
        while (at < token.size() && token[at] >= '0' && token[at] <= '9') {
            ++at;
        }
        return at - start;
    };
    auto skip = [&](char wanted) {
        const bool found = at < token.size() && token[at] == wanted;
        at += found ? 1 : 0;
        return found;
    };
    skip('-');
    if (skip('0') ? false : digits() == 0) {
        return false;
    }
    if (skip('.') && digits() == 0) {
        return false;
    }
    if (skip('e') || skip('E')) {
        if (!skip('+')) {
            skip('-');
        }
        if (digits() == 0) {
            return false;
        }
    }
    return at == token.size();
}

// Where the reader is, so that a number too large for a double is named with its object
// and field: the entry of "objects" it is in, if any, and the keys and indices from the
// innermost object down.
class Location {
  public:
    void Push(std::string_view key) { m_steps.push_back(Step{key, 0}); }
    void Push(std::size_t index) { m_steps.push_back(Step{{}, index}); }
    void Pop() { m_steps.pop_back(); }

    // Entry `index` of `array`, named by the id read so far when it has one.
    void EnterEntry(const char* array, std::size_t index, const TextField* id) {
        m_array = array;
        m_entry = index;
        m_entryId = id;
        m_base = m_steps.size();
    }
    void LeaveEntry() {
        m_entry.reset();
        m_base = 0;
    }

    std::size_t Depth() const { return m_steps.size(); }

    // "drawing", or the entry by its position and the id read so far.
    std::string Object() const {
        if (!m_entry) {
            return "drawing";
        }
        std::string position = m_array + ("[" + std::to_string(*m_entry) + "]");
        if (m_entryId == nullptr || !m_entryId->wellTyped || m_entryId->value.empty()) {
            return position;
        }
        return "object \"" + m_entryId->value + "\" (" + position + ")";
    }

    std::string Field() const {
        std::string field;
        for (std::size_t i = m_base; i < m_steps.size(); ++i) {
            const Step& step = m_steps[i];
            if (step.key.data() == nullptr) {
                field += "[" + std::to_string(step.index) + "]";
            } else {
                field += (i == m_base ? "" : ".") + std::string(step.key);
            }
        }
        return field;
    }

  private:
    // A key (which points into the parser's own copy of the text) or an index.
    struct Step {
        std::string_view key;
        std::size_t index = 0;
    };

    std::vector<Step> m_steps;
    std::size_t m_base = 0;
    const char* m_array = "objects";
    std::optional<std::size_t> m_entry;
    const TextField* m_entryId = nullptr;
};

// One step further into the value being read, for as long as it is read.
class Along {
  public:
    template <class Step>
    Along(Location& location, Step step) : m_location(location) {
        m_location.Push(step);
    }
    ~Along() { m_location.Pop(); }
    Along(const Along&) = delete;
    Along& operator=(const Along&) = delete;

  private:
    Location& m_location;
};

// Reads a drawing with the On-Demand parser, as one document or in windows (the entries of
// "objects" and "annotations" batch by batch, then the rest of the drawing), in these
// states, each a member named for what it reads: the drawing object and its fields, the
// entries of "objects" and "annotations" and each entry's fields, the rows of "points" and
// "gaps" and their numbers, the sheet, and any other value, which is only checked to be
// JSON. Each entry goes to the sink as soon as it
// has been read; entries stop at the first one refused, and that refusal waits until the
// drawing's own fields have been checked, as they may come after "objects".
class DrawingReader {
  public:
    DrawingReader(const std::string& file, DrawingSink& entries)
        : m_file(file), m_entries(entries) {}

    // The text and the parser's own copy of it are let go before the checks that follow.
    Drawing Read(simdjson::padded_string text) {
        ReadDocument(text);
        text = simdjson::padded_string();
        return DrawingOf(m_file, m_fields, m_entries, m_refused, m_annotations);
    }

    // The text as it comes from `next` (empty at its end) in windows of about
    // `windowBytes`, the entries of "objects" read batch by batch; nothing when the text is
    // not as the windows expect or is refused as JSON, as the reader of the whole document
    // has the message for it.
    template <class Next>
    std::optional<Drawing> ReadInWindows(Next&& next, std::size_t windowBytes) {
        m_entries.Clear();
        try {
            json::parser parser;
            DrawingWindows windows(
                windowBytes, [&](DrawingWindows::Array array, simdjson::padded_string_view batch,
                                 std::size_t first, std::size_t count) {
                    ReadBatch(parser, array, batch, first, count);
                });
            for (std::string_view window = next(); !window.empty(); window = next()) {
                if (!windows.Take(window)) {
                    return std::nullopt;
                }
            }
            if (!windows.Finish()) {
                return std::nullopt;
            }
            m_splitEntries = windows.SplitEntries(DrawingWindows::Array::Objects);
            m_splitAnnotations = windows.SplitEntries(DrawingWindows::Array::Annotations);
            ReadDocument(windows.Rest());
        } catch (const DrawingFileError&) {
            return std::nullopt;
        } catch (const NotWhole&) {
            return std::nullopt;
        }
        return DrawingOf(m_file, m_fields, m_entries, m_refused, m_annotations);
    }

  private:
    // A batch that does not hold the entries the windows found in it.
    struct NotWhole {};

    void ReadDocument(simdjson::padded_string_view text) {
        json::parser parser;
        json::document document;
        Check(parser.iterate(text).get(document));
        json::json_type type;
        Check(document.type().get(type));
        m_fields.isObject = type == json::json_type::object;
        if (m_fields.isObject) {
            json::object object;
            Check(document.get_object().get(object));
            ReadDrawingObject(object);
        } else {
            SkipValue(document);
        }
        const char* rest = nullptr;
        if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) {
            Check(simdjson::TRAILING_CONTENT);
        }
    }

    // Entries `first` on of the array, the batch a JSON array of `count` of them.
    void ReadBatch(json::parser& parser, DrawingWindows::Array array,
                   simdjson::padded_string_view batch, std::size_t first, std::size_t count) {
        json::document document;
        Check(parser.iterate(batch).get(document));
        const bool objects = array == DrawingWindows::Array::Objects;
        Along along(m_location, std::string_view(objects ? "objects" : "annotations"));
        std::size_t index = first;
        for (auto element : Get(document.get_array())) {
            Along at(m_location, index);
            if (objects) {
                ReadEntry(Get(std::move(element)), index);
            } else {
                ReadAnnotation(Get(std::move(element)), index);
            }
            ++index;
        }
        const char* rest = nullptr;
        if (index - first != count ||
            document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) {
            throw NotWhole{};
        }
    }

    void Check(simdjson::error_code error) const {
        if (error != simdjson::SUCCESS) {
            NotJson(error);
        }
    }

    [[noreturn]] void NotJson(simdjson::error_code error) const {
        throw DrawingFileError(m_file + ": not a JSON document: " + simdjson::error_message(error));
    }

    template <class Value>
    Value Get(simdjson::simdjson_result<Value> result) const {
        Value value;
        Check(std::move(result).get(value));
        return value;
    }

    json::json_type TypeOf(auto& value) const { return Get(value.type()); }

    void ReadDrawingObject(json::object& object) {
        ForFields(object,
                  [&](std::string_view key, json::value value) { ReadDrawingField(key, value); });
    }

    // Calls `read` with each field's key and value, the place noted at that field.
    template <class Read>
    void ForFields(json::object& object, Read&& read) {
        for (auto result : object) {
            json::field field = Get(std::move(result));
            const std::string_view key = Get(field.unescaped_key());
            Along along(m_location, key);
            read(key, field.value());
        }
    }

    // Calls `read` with each element and its index, the place noted at that element.
    template <class Read>
    void ForElements(auto& value, Read&& read) {
        std::size_t index = 0;
        for (auto element : Get(value.get_array())) {
            Along along(m_location, index);
            read(Get(std::move(element)), index);
            ++index;
        }
    }

    void ReadDrawingField(std::string_view key, json::value value) {
        if (key == "format") {
            ReadText(value, m_fields.format);
        } else if (key == "version") {
            ReadInteger(value, m_fields.version);
        } else if (key == "units") {
            ReadText(value, m_fields.units);
        } else if (key == "gap") {
            ReadDouble(value, m_fields.gap);
        } else if (key == "id") {
            ReadText(value, m_fields.id);
        } else if (key == "objects") {
            ReadEntries(value);
        } else if (key == "annotations") {
            ReadAnnotationEntries(value);
        } else if (key == "sheet") {
            ReadSheet(value);
        } else if (key == "selection") {
            ReadSelection(value);
        } else {
            KeepOther(key, value);
        }
    }

    // Kept as its text, which is checked as any other value is.
    void KeepOther(std::string_view key, json::value value) {
        std::string_view raw;
        switch (TypeOf(value)) {
            case json::json_type::object:
                raw = Get(Get(value.get_object()).raw_json());
                break;
            case json::json_type::array:
                raw = Get(Get(value.get_array()).raw_json());
                break;
            default:
                raw = value.raw_json_token();
                break;
        }
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' ||
                                raw.back() == '\r')) {
            raw.remove_suffix(1);
        }
        const simdjson::padded_string copy(raw);
        json::parser parser;
        json::document document;
        Check(parser.iterate(copy).get(document));
        SkipValue(document);
        // Of a key given twice the last counts, as for the known fields.
        std::erase_if(m_fields.others, [key](const auto& other) { return other.first == key; });
        m_fields.others.emplace_back(key, raw);
    }

    void ReadEntries(json::value value) {
        if (m_splitEntries) {
            // Read already, batch by batch; here the array is left empty.
            m_fields.objects = {true, true};
            SkipValue(value);
            return;
        }
        // A later "objects" replaces an earlier one, as in a JSON document.
        m_entries.Clear();
        m_refused.reset();
        m_fields.objects.present = true;
        m_fields.objects.wellTyped = TypeOf(value) == json::json_type::array;
        if (!m_fields.objects.wellTyped) {
            SkipValue(value);
            return;
        }
        ForElements(value, [&](json::value entry, std::size_t index) { ReadEntry(entry, index); });
    }

    void ReadEntry(json::value value, std::size_t index) {
        m_entry.Clear();
        m_entry.isObject = TypeOf(value) == json::json_type::object;
        if (!m_entry.isObject) {
            SkipValue(value);
        } else {
            m_location.EnterEntry("objects", index, &m_entry.id);
            json::object object = Get(value.get_object());
            ForFields(object,
                      [&](std::string_view key, json::value field) { ReadEntryField(key, field); });
            m_location.LeaveEntry();
        }
        if (!m_refused) {
            try {
                m_entries.Add(EntryOf(m_file, m_entry, index));
            } catch (const DrawingFileError& error) {
                m_refused = error;
            }
        }
    }

    void ReadAnnotationEntries(json::value value) {
        if (m_splitAnnotations) {
            m_fields.annotations = {true, true};
            SkipValue(value);
            return;
        }
        m_annotations = {};
        m_fields.annotations.present = true;
        m_fields.annotations.wellTyped = TypeOf(value) == json::json_type::array;
        if (!m_fields.annotations.wellTyped) {
            SkipValue(value);
            return;
        }
        ForElements(value,
                    [&](json::value entry, std::size_t index) { ReadAnnotation(entry, index); });
    }

    void ReadAnnotation(json::value value, std::size_t index) {
        m_annotation.Clear();
        m_annotation.isObject = TypeOf(value) == json::json_type::object;
        if (!m_annotation.isObject) {
            SkipValue(value);
        } else {
            m_location.EnterEntry("annotations", index, nullptr);
            json::object object = Get(value.get_object());
            ForFields(object, [&](std::string_view key, json::value field) {
                ReadAnnotationField(key, field);
            });
            m_location.LeaveEntry();
        }
        if (!m_annotations.refused) {
            try {
                m_annotations.kept.push_back(AnnotationOf(m_file, m_annotation, index));
            } catch (const DrawingFileError& error) {
                m_annotations.refused = error;
            }
        }
    }

    void ReadAnnotationField(std::string_view key, json::value value) {
        AnnotationFields& a = m_annotation;
        const struct {
            std::string_view key;
            TextField AnnotationFields::*field;
        } texts[] = {{"kind", &AnnotationFields::kind},
                     {"text", &AnnotationFields::text},
                     {"align", &AnnotationFields::align},
                     {"valign", &AnnotationFields::valign},
                     {"font", &AnnotationFields::font},
                     {"fill", &AnnotationFields::fill},
                     {"colour", &AnnotationFields::colour},
                     {"layer", &AnnotationFields::layer},
                     {"fillColour", &AnnotationFields::fillColour}};
        const struct {
            std::string_view key;
            NumberField AnnotationFields::*field;
        } numbers[] = {
            {"height", &AnnotationFields::height}, {"angle", &AnnotationFields::angle},
            {"radius", &AnnotationFields::radius}, {"start", &AnnotationFields::start},
            {"end", &AnnotationFields::end},       {"diameter", &AnnotationFields::diameter},
            {"size", &AnnotationFields::size},     {"stroke", &AnnotationFields::stroke}};
        for (const auto& text : texts) {
            if (key == text.key) {
                return ReadText(value, a.*text.field);
            }
        }
        for (const auto& number : numbers) {
            if (key == number.key) {
                return ReadDouble(value, a.*number.field);
            }
        }
        if (key == "at") {
            ReadPair(value, a.at);
        } else if (key == "centre") {
            ReadPair(value, a.centre);
        } else if (key == "points") {
            ReadRows(value, a.points);
        } else if (key == "bold") {
            ReadFlag(value, a.bold);
        } else if (key == "italic") {
            ReadFlag(value, a.italic);
        } else {
            SkipValue(value);
        }
    }

    void ReadSheet(json::value value) {
        SheetFields& sheet = m_fields.sheet.value;
        sheet = {};
        m_fields.sheet.present = true;
        sheet.isObject = TypeOf(value) == json::json_type::object;
        if (!sheet.isObject) {
            SkipValue(value);
            return;
        }
        json::object object = Get(value.get_object());
        ForFields(object, [&](std::string_view key, json::value field) {
            if (key == "paper") {
                ReadText(field, sheet.paper);
            } else if (key == "corner") {
                ReadPair(field, sheet.corner);
            } else if (key == "size") {
                ReadPair(field, sheet.size);
            } else if (key == "title") {
                ReadText(field, sheet.title);
            } else if (key == "date") {
                ReadText(field, sheet.date);
            } else if (key == "revision") {
                ReadText(field, sheet.revision);
            } else if (key == "company") {
                ReadText(field, sheet.company);
            } else if (key == "comments") {
                ReadTexts(field, sheet.comments);
            } else {
                SkipValue(field);
            }
        });
    }

    void ReadEntryField(std::string_view key, json::value value) {
        if (key == "id") {
            ReadText(value, m_entry.id);
        } else if (key == "kind") {
            ReadText(value, m_entry.kind);
        } else if (key == "points") {
            ReadRows(value, m_entry.points);
        } else if (key == "gaps") {
            ReadRows(value, m_entry.gaps);
        } else if (key == "layer") {
            ReadText(value, m_entry.layer);
        } else {
            SkipValue(value);
        }
    }

    void ReadRows(json::value value, RowsField& rows) {
        rows.Clear();
        rows.present = true;
        rows.isArray = TypeOf(value) == json::json_type::array;
        if (!rows.isArray) {
            SkipValue(value);
            return;
        }
        std::size_t index = 0;
        for (auto element : Get(value.get_array())) {
            json::value row = Get(std::move(element));
            if (rows.fault != RowsField::Fault::None) {
                Along along(m_location, index);
                SkipValue(row);
            } else {
                ReadRow(row, rows, index);
            }
            ++index;
        }
    }

    // A row that is an array decides by its length first, then by its first value that is
    // not a number. Rows are the bulk of a drawing: where they lie is noted only once
    // something in them is not as it should be.
    void ReadRow(json::value value, RowsField& rows, std::size_t index) {
        json::array numbers;
        if (value.get_array().get(numbers) != simdjson::SUCCESS) {
            Along along(m_location, index);
            SkipValue(value);
            Fault(rows, RowsField::Fault::NotARow, index, 0);
            return;
        }
        double row[4] = {};
        std::size_t column = 0;
        std::optional<std::size_t> notANumber;
        for (auto element : numbers) {
            json::value number = Get(std::move(element));
            double read = 0.0;
            if (const simdjson::error_code error = number.get_double().get(read); error) {
                Along inRow(m_location, index);
                Along inColumn(m_location, column);
                if (TypeOf(number) == json::json_type::number) {
                    RefuseNumber(number, error);
                }
                SkipValue(number);
                notANumber = notANumber ? notANumber : column;
            } else if (column < rows.width) {
                row[column] = read;
            }
            ++column;
        }
        if (column != rows.width) {
            Fault(rows, RowsField::Fault::NotARow, index, 0);
        } else if (notANumber) {
            Fault(rows, RowsField::Fault::NotANumber, index, *notANumber);
        } else {
            rows.numbers.insert(rows.numbers.end(), row, row + rows.width);
        }
    }

    static void Fault(RowsField& rows, RowsField::Fault fault, std::size_t row,
                      std::size_t column) {
        rows.fault = fault;
        rows.faultRow = row;
        rows.faultColumn = column;
    }

    void ReadSelection(json::value value) { ReadTexts(value, m_fields.selection); }

    void ReadTexts(json::value value, ReadField<std::vector<TextField>>& texts) {
        texts = {};
        texts.present = true;
        texts.wellTyped = TypeOf(value) == json::json_type::array;
        if (!texts.wellTyped) {
            SkipValue(value);
            return;
        }
        ForElements(value, [&](json::value text, std::size_t) {
            ReadText(text, texts.value.emplace_back());
        });
    }

    void ReadFlag(json::value value, FlagField& flag) {
        flag.present = true;
        flag.wellTyped = TypeOf(value) == json::json_type::boolean;
        if (!flag.wellTyped) {
            SkipValue(value);
            return;
        }
        flag.value = Get(value.get_bool());
    }

    // Well typed when it is an array of exactly two numbers.
    void ReadPair(json::value value, PairField& pair) {
        pair = {};
        pair.present = true;
        if (TypeOf(value) != json::json_type::array) {
            SkipValue(value);
            return;
        }
        std::size_t count = 0;
        bool numbers = true;
        ForElements(value, [&](json::value element, std::size_t) {
            if (TypeOf(element) != json::json_type::number) {
                numbers = false;
                SkipValue(element);
                return;
            }
            const double number = ReadNumber(element);
            if (count < 2) {
                pair.value[count] = number;
            }
            ++count;
        });
        pair.wellTyped = numbers && count == 2;
    }

    void ReadText(json::value value, TextField& text) {
        text.present = true;
        text.wellTyped = TypeOf(value) == json::json_type::string;
        if (!text.wellTyped) {
            SkipValue(value);
            return;
        }
        text.value = Get(value.get_string());
    }

    void ReadInteger(json::value value, IntegerField& integer) {
        integer.present = true;
        json::number_type type{};
        integer.wellTyped = TypeOf(value) == json::json_type::number &&
                            value.get_number_type().get(type) == simdjson::SUCCESS &&
                            (type == json::number_type::signed_integer ||
                             type == json::number_type::unsigned_integer);
        if (!integer.wellTyped) {
            SkipValue(value);
        } else if (type == json::number_type::signed_integer) {
            integer.value = Get(value.get_int64());
        } else {
            // Larger than any version: wrapped, it still differs from every one.
            integer.value = static_cast<std::int64_t>(Get(value.get_uint64()));
        }
    }

    void ReadDouble(json::value value, NumberField& number) {
        number.present = true;
        number.wellTyped = TypeOf(value) == json::json_type::number;
        if (!number.wellTyped) {
            SkipValue(value);
            return;
        }
        number.value = ReadNumber(value);
    }

    // A number read as a double; one beyond a double is refused with its place.
    double ReadNumber(auto& value) const {
        double number = 0.0;
        if (const simdjson::error_code error = value.get_double().get(number); error) {
            RefuseNumber(value, error);
        }
        return number;
    }

    [[noreturn]] void RefuseNumber(auto& value, simdjson::error_code error) const {
        if (error == simdjson::NUMBER_ERROR && IsJsonNumber(value.raw_json_token())) {
            if (!m_fields.isObject) {
                // No field to name.
                Place(m_file).Refuse("format", "the file must hold one JSON object");
            }
            throw DrawingFileError(m_file + ": " + m_location.Object() + ": field \"" +
                                   m_location.Field() + "\": must be a finite number");
        }
        NotJson(error);
    }

    // Any value, which only has to be JSON.
    void SkipValue(auto& value) {
        if (m_location.Depth() > kDepthLimit) {
            Check(simdjson::DEPTH_ERROR);
        }
        switch (TypeOf(value)) {
            case json::json_type::array: {
                ForElements(value, [&](json::value inner, std::size_t) { SkipValue(inner); });
                return;
            }
            case json::json_type::object: {
                json::object object = Get(value.get_object());
                ForFields(object, [&](std::string_view, json::value inner) { SkipValue(inner); });
                return;
            }
            case json::json_type::number:
                ReadNumber(value);
                return;
            case json::json_type::string:
                Get(value.get_string());
                return;
            case json::json_type::boolean:
                Get(value.get_bool());
                return;
            case json::json_type::null:
                if (!Get(value.is_null())) {
                    Check(simdjson::N_ATOM_ERROR);
                }
                return;
        }
    }

    const std::string& m_file;
    DrawingSink& m_entries;
    DrawingFields m_fields;
    EntryFields m_entry;
    std::optional<DrawingFileError> m_refused;
    AnnotationFields m_annotation;
    ReadAnnotations m_annotations;
    Location m_location;
    bool m_splitEntries = false;
    bool m_splitAnnotations = false;
};

}  // namespace

Drawing ReadDrawing(const std::string& name, DrawingSink& entries, std::size_t windowBytes,
                    const NextWindow& next, const WholeText& whole) {
    if (windowBytes > 0) {
        if (std::optional<Drawing> drawing =
                DrawingReader(name, entries).ReadInWindows(next, windowBytes)) {
            return std::move(*drawing);
        }
        entries.Clear();
    }
    return DrawingReader(name, entries).Read(whole());
}

}  // namespace morvane::host
