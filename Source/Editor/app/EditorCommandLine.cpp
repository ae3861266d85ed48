/*
 * Parses the program's arguments with CLI11 into an EditorCommandLine. Each option is bound to a
 * field of the struct, so the parse fills it directly. What the options' own declarations do not
 * cover is checked after the parse, and a refusal of either kind leaves as EditorUsageError. A
 * request for help or the version returns early with its text in `printed`.
 */
#include "app/EditorCommandLine.h"

#include <CLI/CLI.hpp>

#include "Host/session/ProgramArguments.h"
#include "Host/session/SessionFiles.h"

namespace morvane::editor {

namespace {

constexpr const char* kProgram = "morvane";

const char* const kFooter =
    R"(Without --play the editor opens the drawing, if one is named, and stays open:
Tools > Gapping (or G) starts the command. With --play it plays the session
script (the events of morvane-host run --help) through its own window, writes
the trace that morvane-host run writes for it, and quits. Connectors are
recorded in the database of the preferences (Edit > Preferences) unless --db
names an SQLite file or a postgresql:// URL for this run. No trace or picture
may be the drawing, the script, the database's files or the other output.

Exit status with --play, as morvane-host run's:
  0  the script played and everything was recorded
  1  an event, an output or the play failed
  2  the command line, the drawing, the script or an output was refused
     before anything ran
  3  the script played, but some connectors are not recorded (listed on
     standard error)
When 1 and 3 both apply, the status is 3.)";

}  // namespace

EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& arguments) {
    EditorCommandLine line;
    CLI::App program(
        "Opens a drawing in the Morvane editor, where the Gapping command places "
        "and removes gaps where connectors cross.",
        kProgram);
    program.set_version_flag("--version", std::string(kProgram) + " " MORVANE_VERSION);
    program.footer(kFooter);
    program.get_formatter()->column_width(26);
    host::AddDrawingArgument(program, line.drawing);
    // The option is kept because --trace and --screenshot name it in needs(): CLI11 refuses either
    // of them when --play is absent.
    CLI::Option* play =
        program.add_option("--play", line.play, "play the session script, then quit")
            ->type_name("S.jsonl");
    program.add_option("--trace", line.trace, "with --play, write one JSON line after each event")
        ->type_name("T.jsonl")
        ->needs(play);
    program
        .add_option("--screenshot", line.screenshot,
                    "with --play, save a picture of the window as the script left it")
        ->type_name("PNG")
        ->needs(play);
    program.add_option("--db", line.database, "where connectors are recorded for this run")
        ->type_name("URL");
    program.add_option("--library", line.library, "the control library to register and run")
        ->type_name("PATH");
    program.add_option("--registry", line.registry, "the registry store to register it in")
        ->type_name("PATH");
    host::AddInputLimit(program, line.maxSize);

    // main catches only EditorUsageError around this call, so a CLI::ParseError let through here
    // would end the program uncaught.
    try {
        line.printed = host::ParseOrPrinted(program, arguments);
    } catch (const CLI::ParseError& error) {
        throw EditorUsageError(error.what());
    }
    // Ahead of the checks below, so that asking for help is not refused over a drawing or a
    // database.
    if (line.printed) {
        return line;
    }
    // The answer is the reason for a refusal; an empty one means the URL is accepted.
    if (line.database) {
        if (const std::string nothing = host::DatabaseKeepsNothing(*line.database);
            !nothing.empty()) {
            throw EditorUsageError("--db: " + nothing);
        }
    }
    // Run and CheckPlayOutputs dereference `drawing` without a test once `play` is set, and rely
    // on this check.
    if (line.play && !line.drawing) {
        throw EditorUsageError("--play needs a DRAWING to play the script on");
    }
    return line;
}

}  // namespace morvane::editor
