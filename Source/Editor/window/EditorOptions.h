#pragma once

#include <optional>
#include <string>

namespace morvane::editor {

// How the editor runs, given on its command line.
struct EditorOptions {
    // Overrides the database of the settings, for this run only.
    std::optional<std::string> database;
    // A script plays: nobody is there to answer a question, the canvas has the
    // size of the host's window, and nothing is kept in the settings.
    bool playing = false;
};

}  // namespace morvane::editor
