#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Host/drawing/InputFile.h"

namespace morvane::editor {

// morvane [DRAWING] [--play SCRIPT.jsonl [--trace T.jsonl] [--screenshot PNG]] [--db URL]
//         [--library PATH] [--registry PATH]
struct EditorCommandLine {
    std::optional<std::string> drawing;
    std::optional<std::string> play;
    std::optional<std::string> trace;
    // With --play: a picture of the window as the script left it.
    std::optional<std::string> screenshot;
    std::optional<std::string> database;
    std::optional<std::string> library;
    std::optional<std::string> registry;
    // How much of each input is read at most.
    std::uint64_t maxSize = host::kDefaultInputLimit;
    // The help or the version that was asked for: it goes to standard output and
    // nothing runs.
    std::optional<std::string> printed;
};

// Arguments that make no run; the message says what is wrong.
class EditorUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name, once Qt has taken its own.
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& arguments);

}  // namespace morvane::editor
