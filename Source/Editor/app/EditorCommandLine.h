#pragma once

#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string>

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
};

// Arguments that make no run; the message says what is wrong.
class EditorUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The arguments with the program's name first. --help and --version print and exit
// as Qt's command line parser does.
EditorCommandLine ParseEditorCommandLine(const QStringList& arguments);

}  // namespace morvane::editor
