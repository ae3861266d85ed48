#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::host {

// morvane-host run DRAWING --script S.jsonl [--trace T.jsonl] [--svg OUT.svg [--preview]]
//                  [--db URL] [--library PATH] [--registry PATH]
struct RunOptions {
    std::string drawing;
    std::string script;
    std::optional<std::string> trace;
    std::optional<std::string> svg;
    // The SVG shows the last preview and cursor picture on top.
    bool preview = false;
    std::optional<std::string> database;
    // The control library to register, and the registry store to register it in.
    std::optional<std::string> library;
    std::optional<std::string> registry;
};

struct CommandLine {
    bool help = false;
    RunOptions run;
};

// Arguments that do not make a command; the message says what is wrong.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace morvane::host
