#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace morvane::host {

// Parses the arguments after a program's name (morvane-host's or the editor's) into what
// `program` binds. When the help or the version was asked for, returns what CLI11 printed
// for it instead; bad arguments throw CLI11's `CLI::ParseError`.
std::optional<std::string> ParseOrPrinted(CLI::App& program,
                                          const std::vector<std::string>& arguments);

// Adds the positional DRAWING to `program`, in any format the programs open; the editor's is
// optional, the verbs' required.
CLI::Option* AddDrawingArgument(CLI::App& program, std::string& drawing);
CLI::Option* AddDrawingArgument(CLI::App& program, std::optional<std::string>& drawing);

// Adds --max-size BYTES (a number of bytes, or with a unit: 512MiB, 2GiB) to `verb`: how much
// of each input is read at most.
void AddInputLimit(CLI::App& verb, std::uint64_t& bytes);

}  // namespace morvane::host
