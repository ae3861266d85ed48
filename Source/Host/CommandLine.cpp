/*
 * Turns the program's arguments into a CommandLine and holds the usage text. One pass from left to
 * right takes each argument as a request for help, the drawing, the preview flag or an option with
 * its value. What must be present or go together is checked after the pass, so options may come in
 * any order after the command. Arguments that do not make a command raise UsageError; paths and
 * URLs are stored as given, without being opened.
 */
#include "Host/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace morvane::host {

std::string UsageText() {
    return "usage: morvane-host run DRAWING --script S.jsonl [--trace T.jsonl]"
           " [--svg OUT.svg [--preview]] [--db URL]\n"
           "                        [--library PATH] [--registry PATH]\n"
           "       morvane-host --help\n"
           "\n"
           "Opens DRAWING (a morvane-drawing JSON file), runs the Gapping command on it and\n"
           "plays the session script S.jsonl through the engine's controls, one event a line.\n"
           "\n"
           "  --script S.jsonl  the session script (required)\n"
           "  --trace T.jsonl   write one JSON line after each event: display, prompt, gaps,\n"
           "                    errors, messages and database records\n"
           "  --svg OUT.svg     draw the drawing at the end, connectors broken at their gaps\n"
           "  --preview         draw the last preview and cursor picture on top of the SVG\n"
           "  --db URL          where connectors are recorded: a postgresql:// URL, or the path\n"
           "                    of an SQLite file (default: $XDG_DATA_HOME/morvane/gaps.sqlite)\n"
           "  --library PATH    the control library to register and run (default: the\n"
           "                    libmorvane.so built with this program)\n"
           "  --registry PATH   the registry store the library registers itself in, and where\n"
           "                    the controls are found (default: a private store for the run)\n"
           "\n"
           "Errors reported by the command are printed on standard error, one line each.\n"
           "A command still running when the script ends is terminated, as when the drawing\n"
           "is closed; the trace shows that as one more \"terminate\" line.\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    if (arguments.empty()) {
        throw UsageError("no command given");
    }
    if (arguments[0] == "--help" || arguments[0] == "-h") {
        // Only `help` is set and `run` stays unfilled, so a caller has to look at `help` first.
        line.help = true;
        return line;
    }
    if (arguments[0] != "run") {
        throw UsageError("unknown command \"" + arguments[0] + "\" (run or --help)");
    }
    // Held as an optional until the end, because the plain string in RunOptions could not tell a
    // missing script from one already given.
    std::optional<std::string> script;
    // Pairs each option that takes a value with the place the value goes. The pointers lead into
    // `line` and `script`, so both must stay where they are while the loop runs.
    const std::pair<std::string, std::optional<std::string>*> options[] = {
        {"--script", &script},
        {"--trace", &line.run.trace},
        {"--svg", &line.run.svg},
        {"--db", &line.run.database},
        {"--library", &line.run.library},
        {"--registry", &line.run.registry}};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help ends the parse even when the drawing or script is missing, but a mistake further
        // left is reported first. In "--svg --help" the second word is taken as the SVG path and
        // never gets here.
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            return line;
        }
        // An empty argument also lands here and counts as no drawing. A drawing whose name begins
        // with a dash has to be written with a path, such as ./-a.json.
        if (!argument.starts_with("-")) {
            if (!line.run.drawing.empty()) {
                throw UsageError("more than one drawing given: \"" + line.run.drawing +
                                 "\" and \"" + argument + "\"");
            }
            line.run.drawing = argument;
            continue;
        }
        if (argument == "--preview") {
            line.run.preview = true;
            continue;
        }
        // The whole argument must match, so "--svg=out.svg" is an unknown option.
        auto option = std::find_if(std::begin(options), std::end(options),
                                   [&](const auto& known) { return known.first == argument; });
        if (option == std::end(options)) {
            throw UsageError("unknown option " + argument);
        }
        // The bound is tested first, so nothing is read past the end. An empty value counts as
        // missing, which means an optional that is set never holds an empty string.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            throw UsageError(argument + " needs a value");
        }
        if (option->second->has_value()) {
            throw UsageError(argument + " given twice");
        }
        *option->second = arguments[++i];
    }
    if (line.run.drawing.empty()) {
        throw UsageError("no drawing given");
    }
    if (!script) {
        throw UsageError("no session script given (--script S.jsonl)");
    }
    // Checked only now because --svg may come after --preview.
    if (line.run.preview && !line.run.svg) {
        throw UsageError("--preview draws on the SVG: give --svg OUT.svg too");
    }
    line.run.script = *script;
    return line;
}

}  // namespace morvane::host
