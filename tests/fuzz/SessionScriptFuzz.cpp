// The session script reader: a script is refused naming itself, or read into events that
// keep the script's promises: one a line that is not blank, in order; every number finite,
// a button 1 or 2, a zoom above 0, a size entry named.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FuzzOracle.h"
#include "Host/session/SessionScript.h"

namespace {

using namespace morvane;
namespace event = host::event;

void CheckFinite(double x, double y) {
    // Refuses NaN as well as both infinities.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        fuzz::Fail("an event at a point that is not finite");
    }
}

// The "do" that each kind of event is read from.
struct Checker {
    const char* operator()(const event::Start&) const { return "start"; }
    const char* operator()(const event::Move& move) const {
        CheckFinite(move.x, move.y);
        return "move";
    }
    const char* operator()(const event::Click& click) const {
        CheckFinite(click.x, click.y);
        // Checked as the event is visited, so a bad value is found even when the returned word
        // matches the script's.
        if (click.button != 1 && click.button != 2) {
            fuzz::Fail("a click of button " + std::to_string(click.button));
        }
        return "click";
    }
    // The three bar events share one word, so the comparison with the script's action cannot tell
    // them apart.
    const char* operator()(const event::BarGap&) const { return "bar"; }
    const char* operator()(const event::BarSize& size) const {
        if (size.entry.empty()) {
            fuzz::Fail("a size event that names no entry");
        }
        return "bar";
    }
    const char* operator()(const event::BarHeal&) const { return "bar"; }
    const char* operator()(const event::Select&) const { return "select"; }
    const char* operator()(const event::Zoom& zoom) const {
        // Zero and negative factors fail the second test; the first is what stops positive
        // infinity.
        if (!std::isfinite(zoom.factor) || !(zoom.factor > 0.0)) {
            fuzz::Fail("a zoom by " + std::to_string(zoom.factor));
        }
        return "zoom";
    }
    const char* operator()(const event::Terminate&) const { return "terminate"; }
};

// The lines of `text`, as the reader counts them.
std::vector<std::string_view> LinesOf(std::string_view text) {
    // The views point into the text, which must outlive them.
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find('\n', begin);
        // The newline is left out but a carriage return before it stays. Text that ends in a
        // newline yields one more, empty line: "a\n" gives "a" and "", and empty text gives a
        // single empty line.
        lines.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) {
            return lines;
        }
        begin = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = fuzz::AcceptedBy<host::ScriptError>(
        [&] { return host::ParseScript(text, fuzz::kInputName); });
    // A refusal ends the run here, its message already checked for the input's name.
    if (!lines) {
        return 0;
    }
    const std::vector<std::string_view> texts = LinesOf(text);
    const int lineCount = static_cast<int>(texts.size());
    // Line numbers count from 1, so starting at 0 makes the first comparison refuse zero and
    // negative numbers too.
    int previous = 0;
    for (const host::ScriptLine& line : *lines) {
        if (line.number <= previous || line.number > lineCount) {
            fuzz::Fail("line " + std::to_string(line.number) + " after line " +
                       std::to_string(previous) + " of " + std::to_string(lineCount));
        }
        previous = line.number;
        // A carriage return counts as blank, so an empty line in a file with CRLF endings is blank
        // too.
        if (texts[line.number - 1].find_first_not_of(" \t\r") == std::string_view::npos) {
            fuzz::Fail("an event read from blank line " + std::to_string(line.number));
        }
        // The visit checks the event's own values and returns the word it should have been read
        // from, which must equal the action kept from the script.
        if (line.action != std::visit(Checker{}, line.event)) {
            fuzz::Fail("\"do\": \"" + line.action + "\" read as another event");
        }
    }
    return 0;
}
