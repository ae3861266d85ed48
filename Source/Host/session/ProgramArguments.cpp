/*
 * Wraps CLI11 parsing and the options that programs share, which must be added before parsing.
 */
#include "Host/session/ProgramArguments.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace morvane::host {

std::optional<std::string> ParseOrPrinted(CLI::App& program,
                                          const std::vector<std::string>& arguments) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        program.parse(reversed);
    } catch (const CLI::Success& asked) {
        std::ostringstream out;
        std::ostringstream ignored;
        program.exit(asked, out, ignored);
        return out.str();
    }
    return std::nullopt;
}

namespace {

constexpr const char* kDrawing =
    "the drawing: morvane-drawing JSON, DXF, KiCad schematic or QElectroTech project";

}  // namespace

CLI::Option* AddDrawingArgument(CLI::App& program, std::string& drawing) {
    return program.add_option("DRAWING", drawing, kDrawing)->type_name("");
}

CLI::Option* AddDrawingArgument(CLI::App& program, std::optional<std::string>& drawing) {
    return program.add_option("DRAWING", drawing, kDrawing)->type_name("");
}

void AddInputLimit(CLI::App& verb, std::uint64_t& bytes) {
    // The transform runs before the check: 512MiB becomes 536870912, which passes, while 0 is
    // refused. With false, KB counts 1024 bytes, like KiB. The empty descriptions keep both
    // validators out of the help text.
    verb.add_option("--max-size", bytes, "read at most this much of each input (default: 1GiB)")
        ->type_name("BYTES")
        ->transform(CLI::AsSizeValue(false).description(""))
        ->check(CLI::PositiveNumber.description(""));
}

}  // namespace morvane::host
