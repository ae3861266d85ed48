/*
 * Turns script text into a list of typed events, one JSON object a line. ParseScript splits the
 * text, parses each line and wraps it in a Line, which knows its place for messages; EventOf then
 * chooses the event from "do" and reads the fields through that Line. The first bad line throws
 * ScriptError, so a caller gets the whole list or none of it.
 */
#include "Host/session/SessionScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Host/drawing/InputFile.h"

namespace morvane::host {

namespace {

using nlohmann::json;

class Line {
  public:
    Line(const std::string& file, int number, const json& value)
        : m_where(file + ":" + std::to_string(number) + ": "), m_value(value) {}

    // Never returns, which lets Required and EventOf end a path with it and have no value to give
    // back there.
    [[noreturn]] void Refuse(const std::string& problem) const {
        throw ScriptError(m_where + problem);
    }

    const json& Required(const char* field) const {
        auto found = m_value.find(field);
        if (found == m_value.end()) {
            Refuse(std::string("\"") + field + "\" is missing");
        }
        return *found;
    }

    double Number(const char* field) const {
        const json& value = Required(field);
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            Refuse(std::string("\"") + field + "\" must be a finite number");
        }
        return value.get<double>();
    }

    bool Has(const char* field) const { return m_value.contains(field); }
    const json& Value() const { return m_value; }

  private:
    std::string m_where;
    // A reference, not a copy: the parsed value must outlive the Line, as it does within one pass
    // of ParseScript's loop.
    const json& m_value;
};

event::Click ClickOf(const Line& line) {
    event::Click click;
    // Compared as JSON values: a conversion first would wrap 4294967297 round to 1.
    const json& button = line.Required("button");
    // The integer test is needed beside the comparison: 1.0 compares equal to 1 as a JSON value,
    // yet is refused here.
    if (!button.is_number_integer() || (button != 1 && button != 2)) {
        line.Refuse("\"button\" must be 1 (left) or 2 (right)");
    }
    click.button = button == 1 ? 1 : 2;
    click.x = line.Number("x");
    click.y = line.Number("y");
    // No "pick" leaves the optional absent, null gives an empty id, and other text gives that id.
    // An empty string is refused, which leaves null as the one way to name no object.
    if (line.Has("pick")) {
        const json& pick = line.Value()["pick"];
        if (pick.is_null()) {
            click.pick = std::string();
        } else if (pick.is_string() && !pick.get<std::string>().empty()) {
            click.pick = pick.get<std::string>();
        } else {
            line.Refuse("\"pick\" must be an object's id or null");
        }
    }
    return click;
}

Event BarEventOf(const Line& line) {
    // Counts which fields are present, not which are true: {"gap": false} counts 1 and passes,
    // while {"gap": false, "heal": true} counts 2 and is refused.
    int given = int(line.Has("gap")) + int(line.Has("size")) + int(line.Has("heal"));
    if (given != 1) {
        line.Refuse("a bar event names one of \"gap\", \"size\" and \"heal\"");
    }
    if (line.Has("gap")) {
        if (!line.Value()["gap"].is_boolean()) {
            line.Refuse("\"gap\" must be true or false");
        }
        return event::BarGap{line.Value()["gap"].get<bool>()};
    }
    // Has must come before the read: operator[] on a const json cannot insert a missing key, and
    // asking it for one is undefined.
    if (line.Has("size")) {
        const json& size = line.Value()["size"];
        if (!size.is_string() || size.get<std::string>().empty()) {
            line.Refuse("\"size\" must name an entry of the size list");
        }
        return event::BarSize{size.get<std::string>()};
    }
    if (line.Value()["heal"] != true) {
        line.Refuse("\"heal\" must be true");
    }
    return event::BarHeal{};
}

Event EventOf(const Line& line, const std::string& action) {
    if (action == "start") {
        return event::Start{};
    }
    if (action == "move") {
        return event::Move{line.Number("x"), line.Number("y")};
    }
    if (action == "click") {
        return ClickOf(line);
    }
    if (action == "bar") {
        return BarEventOf(line);
    }
    if (action == "select") {
        const json& ids = line.Required("ids");
        event::Select select;
        if (!ids.is_array()) {
            line.Refuse("\"ids\" must be an array of object ids");
        }
        // An empty array passes and gives a selection of no objects; repeated ids are kept as they
        // come.
        for (const json& id : ids) {
            if (!id.is_string()) {
                line.Refuse("\"ids\" must be an array of object ids");
            }
            select.ids.push_back(id.get<std::string>());
        }
        return select;
    }
    if (action == "zoom") {
        double factor = line.Number("factor");
        if (factor <= 0.0) {
            line.Refuse("\"factor\" must be greater than 0");
        }
        return event::Zoom{factor};
    }
    if (action == "terminate") {
        return event::Terminate{};
    }
    line.Refuse("unknown \"do\": \"" + action +
                "\" (start, move, click, bar, select, zoom or terminate)");
}

// The carriage return counts as blank, so an empty line in a file with CRLF line ends is passed
// over too.
bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

std::vector<ScriptLine> ParseScript(std::string_view text, const std::string& file) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view content = text.substr(begin, end - begin);
        // Goes one past the size when the last line has no newline, which ends the loop: "a\nb",
        // of size 3, gives begin 0, 2 and then 4.
        begin = end + 1;
        // Counted before the blank test, so that blank lines take a number too.
        ++number;
        if (Blank(content)) {
            continue;
        }
        // With exceptions turned off, malformed text comes back as a discarded value, so one test
        // covers it together with arrays, numbers and strings.
        json value = json::parse(content, nullptr, false);
        if (value.is_discarded() || !value.is_object()) {
            throw ScriptError(file + ":" + std::to_string(number) +
                              ": not a JSON object on one line");
        }
        Line line(file, number, value);
        const json& action = line.Required("do");
        if (!action.is_string()) {
            line.Refuse("\"do\" must be a string");
        }
        lines.push_back(ScriptLine{number, action.get<std::string>(),
                                   EventOf(line, action.get<std::string>())});
    }
    return lines;
}

std::vector<ScriptLine> ReadScript(const std::filesystem::path& file) {
    std::string text;
    // An InputFileError is raised again as a ScriptError with the same text, so a caller can
    // handle reading and parsing failures alike.
    try {
        text = InputFile(file, "a session script").Text();
    } catch (const InputFileError& error) {
        throw ScriptError(error.what());
    }
    return ParseScript(text, file.string());
}

}  // namespace morvane::host
