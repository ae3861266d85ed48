/*
 * Runs the command line program: main parses the arguments, Dispatch hands batch verbs to their
 * functions or prepares Qt for a scripted session, and Run plays that session. Run loads and
 * checks its inputs before it opens the trace, then plays the script, draws the picture and closes
 * the drawing, in that order. Failures travel up as exceptions, and main turns them into a message
 * on standard error and an exit code: 2 for bad arguments or input, 1 for other failures.
 */
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Batch/GapAll.h"
#include "Host/BatchVerbs.h"
#include "Host/CommandLine.h"
#include "Host/DrawingFile.h"
#include "Host/GapDatabase.h"
#include "Host/HostPaths.h"
#include "Host/HostRegistry.h"
#include "Host/HostSession.h"
#include "Host/RuntimeFolder.h"
#include "Host/ServerLibrary.h"
#include "Host/SessionScript.h"

namespace {

using namespace morvane::host;

constexpr int kUsageFailure = 2;
constexpr int kRunFailure = 1;
constexpr const char* kStandardOutput = "-";

int Run(const RunOptions& options) {
    const Drawing drawing = LoadDrawing(options.drawing);
    const std::vector<ScriptLine> script = ReadScript(options.script);
    // Only the path that the library's registration writes is loaded afterwards.
    const HostRegistry controls(
        std::filesystem::absolute(options.library.value_or(DefaultServerLibrary())),
        options.registry ? std::optional<std::filesystem::path>(*options.registry) : std::nullopt);
    auto database = std::make_shared<GapDatabase>(options.database.value_or(DefaultDatabase()));
    HostSession session(drawing, DocumentKey(drawing, options.drawing), database, std::cerr,
                        controls, true);
    session.Check(script, options.script);

    // Opening the trace empties an existing file, so it waits until the drawing, the script and
    // the check have raised no error.
    std::ofstream trace;
    if (options.trace && *options.trace != kStandardOutput) {
        trace.open(*options.trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            throw std::runtime_error(*options.trace + ": cannot be written");
        }
    }
    // A null stream means that no trace was asked for; standard output is used as it is and never
    // opened or closed here.
    std::ostream* traced = !options.trace                      ? nullptr
                           : *options.trace == kStandardOutput ? &std::cout
                                                               : &trace;
    session.Play(script, traced);
    // The picture shows what the user saw last, before the drawing is closed.
    if (options.svg) {
        session.WriteSvg(*options.svg, options.preview);
    }
    session.Close(traced);
    // The stream is tested after Close, which is given it too. A stream that is not null implies
    // that options.trace holds a name for the message.
    if (traced != nullptr && !*traced) {
        throw std::runtime_error(*options.trace + ": cannot be written");
    }
    return 0;
}

int Dispatch(const CommandLine& line, int argc, char** argv) {
    switch (line.verb) {
        case Verb::GapAll:
            return GapAllVerb(line.gapAll, std::cout, std::cerr);
        case Verb::Tidy:
            return TidyVerb(line.tidy, std::cout, std::cerr);
        case Verb::Flip:
            return FlipVerb(line.flip, std::cout, std::cerr);
        case Verb::Run:
            break;
    }
    // The bar is a widget that nobody looks at: no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        // Qt reads the variable when the application object is made, so it has to be set before
        // that. A platform the user chose is left alone.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The bar's widgets need an application object.
    const RuntimeFolder runtime;
    QApplication app(argc, argv);
    return Run(line.run);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n' << error.Hint() << '\n';
        return kUsageFailure;
    }
    // Text that the parser wants printed ends the program successfully, before any verb runs.
    if (line.printed) {
        std::cout << *line.printed;
        return 0;
    }
    try {
        return Dispatch(line, argc, argv);
    } catch (const DrawingFileError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const ScriptError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const morvane::batch::UnknownConnector& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const std::exception& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kRunFailure;
    }
}
