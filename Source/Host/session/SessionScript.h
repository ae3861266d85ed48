#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvane::host {

// What a user does, one line of a session script each.
namespace event {

// Creates the command, hands it the command object, and activates it.
struct Start {};
struct Move {
    double x = 0.0;
    double y = 0.0;
};
struct Click {
    std::int16_t button = 1;
    double x = 0.0;
    double y = 0.0;
    // Absent: the engine locates the object under the pointer. Present: the script
    // names it, or names none (an empty id).
    std::optional<std::string> pick;
};
// Clicks "Gap/Ungap" until it shows this state.
struct BarGap {
    bool on = false;
};
// Chooses an entry of the size list.
struct BarSize {
    std::string entry;
};
// Clicks the heal button.
struct BarHeal {};
struct Select {
    std::vector<std::string> ids;
};
// Magnifies the view about its centre.
struct Zoom {
    double factor = 1.0;
};
struct Terminate {};

}  // namespace event

using Event = std::variant<event::Start, event::Move, event::Click, event::BarGap, event::BarSize,
                           event::BarHeal, event::Select, event::Zoom, event::Terminate>;

// One handler an event kind, for std::visit on an Event.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

struct ScriptLine {
    // From 1, as an editor counts the script's lines.
    int number = 0;
    // The "do" of the line.
    std::string action;
    Event event;
};

// A script line that cannot be read; the message begins with the script and the line.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads every line before answering; blank lines are passed over.
std::vector<ScriptLine> ReadScript(const std::filesystem::path& file);
std::vector<ScriptLine> ParseScript(std::string_view text, const std::string& file);

}  // namespace morvane::host
