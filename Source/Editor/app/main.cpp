/*
 * Starts the editor: sets up Qt, parses the command line, and then either runs the window's event
 * loop or plays a session script through the window and quits. Control passes from main to Run
 * and, with --play, on to CheckPlayOutputs and Play. Failures come back as exceptions whose type
 * main turns into the exit status, while Play works out its own status from what was recorded and
 * written.
 */
#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Host/convert/ConvertError.h"
#include "Host/convert/FileFormat.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/InputFile.h"
#include "Host/drawing/OutputPaths.h"
#include "Host/session/HostRegistry.h"
#include "Host/session/HostSession.h"
#include "Host/session/NotRecorded.h"
#include "Host/session/RuntimeFolder.h"
#include "Host/session/ServerLibrary.h"
#include "Host/session/SessionFiles.h"
#include "Host/session/SessionScript.h"
#include "app/EditorCommandLine.h"
#include "canvas/DrawingCanvas.h"
#include "play/ScriptPlayer.h"
#include "window/EditorWindow.h"

namespace {

using namespace morvane;

// The exit status of a play is the host's run's.
constexpr int kRunFailure = 1;
constexpr int kUsageFailure = 2;
constexpr int kNotRecorded = 3;
constexpr const char* kProgram = "morvane";

// Refuses, before anything is written, a trace or a picture that would be an input or the
// other output.
void CheckPlayOutputs(const editor::EditorWindow& window, const editor::EditorCommandLine& line) {
    std::vector<host::NamedFile> outputs;
    if (line.trace) {
        outputs.push_back({"--trace", *line.trace});
    }
    if (line.screenshot) {
        outputs.push_back({"--screenshot", *line.screenshot});
    }
    // The database is asked of the window, since line.database is empty without --db.
    // Dereferencing the drawing and the script relies on the parser's refusal of --play without a
    // drawing.
    host::CheckOutputs(host::SessionInputFiles({*line.drawing, *line.play, window.DatabaseUrl(),
                                                line.library, line.registry}),
                       outputs);
}

// Plays the script on the open drawing and writes its trace; the window closes after.
int Play(editor::EditorWindow& window, const editor::EditorCommandLine& line) {
    // Read before the trace is opened: opening truncates the file, and a script refused here with
    // an exception leaves an earlier trace as it was.
    const std::vector<host::ScriptLine> script = host::ReadScript(*line.play);
    std::ofstream trace;
    if (line.trace) {
        trace.open(*line.trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            throw std::runtime_error(*line.trace + ": cannot be written");
        }
    }
    std::ostream* traced = line.trace ? &trace : nullptr;
    editor::ScriptPlayer player(window);
    player.Play(script, *line.play, traced);
    // Worker threads paint the tiles, so without this wait the picture could be taken before they
    // are done.
    window.Canvas().FinishPainting();
    bool failed = false;
    // A picture that cannot be written still lets the drawing close and record.
    if (line.screenshot && !window.grab().save(QString::fromStdString(*line.screenshot))) {
        std::cerr << kProgram << ": " << *line.screenshot << ": cannot be written\n";
        failed = true;
    }
    // Comes after the picture, which shows the window as the script left it, and before the flush,
    // because it is handed the trace too.
    player.Finish(traced);
    // A stream keeps its error state, so this one test also catches a write that failed on an
    // earlier line.
    if (line.trace && !trace.flush()) {
        std::cerr << kProgram << ": " << *line.trace << ": cannot be written\n";
        failed = true;
    }
    // The session is reached through the open drawing, so everything asked of it comes before
    // CloseDrawing.
    const host::HostSession& session = window.Drawing()->Session();
    const bool recorded = host::ListNotRecorded(session.Database(), std::cerr, kProgram);
    failed = failed || session.Failed();
    window.CloseDrawing(false);
    // Connectors not recorded outrank a failure: a play with both an unrecorded connector and an
    // unwritable picture returns 3, not 1.
    return !recorded ? kNotRecorded : failed ? kRunFailure : 0;
}

int Run(const editor::EditorCommandLine& line) {
    // Declared before the window that is given it, and so destroyed after the window.
    const host::HostRegistry controls(
        std::filesystem::absolute(line.library.value_or(host::DefaultServerLibrary())),
        line.registry ? std::optional<std::filesystem::path>(*line.registry) : std::nullopt);
    editor::EditorWindow window(controls, {line.database, line.play.has_value()});
    if (line.play) {
        // Needs the window for its database URL, but comes before the drawing is opened and the
        // trace truncated.
        CheckPlayOutputs(window, line);
        // Refused here rather than in a message box nobody reads.
        if (host::DrawingFormatOf(*line.drawing) == host::FileFormat::Drawing) {
            // The result is dropped; the call is made for its exception, which main reports with
            // status 2, whereas a failed Open below gives 1.
            host::LoadDrawing(*line.drawing);
        }
        window.show();
        if (!window.Open(QString::fromStdString(*line.drawing))) {
            return kRunFailure;
        }
        return Play(window, line);
    }
    window.show();
    // The result of Open is not looked at: without a script the editor stays open whether or not
    // the drawing could be shown.
    if (line.drawing) {
        window.Open(QString::fromStdString(*line.drawing));
    }
    return QApplication::exec();
}

// Whether Qt has a screen to show the window on, or has been told which platform to use.
bool HasDisplay() {
    // A variable that is set but empty counts as unset, so DISPLAY="" moves on to the next name.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Constructed first and so destroyed last, after the QApplication and everything Run made.
    const host::RuntimeFolder runtime;
    // A script plays, and the help prints, without a screen too.
    const bool display = HasDisplay();
    if (!display) {
        // Has to precede the QApplication, which chooses its platform when constructed. A platform
        // named by the user is not overwritten, because HasDisplay is true then.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setApplicationName(QStringLiteral("morvane"));
    // Qt has taken the arguments that are its own out of argv.
    editor::EditorCommandLine line;
    try {
        line = editor::ParseEditorCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const editor::EditorUsageError& error) {
        std::cerr << "morvane: " << error.what()
                  << "\nTry 'morvane --help' for more information.\n";
        return kUsageFailure;
    }
    if (line.printed) {
        std::cout << *line.printed;
        return 0;
    }
    // Set before Run, which reads the drawing and the script.
    host::SetInputLimit(line.maxSize);
    // Can only be decided after the parse, which tells whether there is a script to play
    // offscreen.
    if (!display && !line.play) {
        std::cerr << "morvane: no display to open the window on (DISPLAY or WAYLAND_DISPLAY is "
                     "not set); --play plays a script without one\n";
        return kUsageFailure;
    }
    // The first handler that matches is taken, so the one for std::exception has to stay last;
    // ahead of the others it would turn their status 2 into 1.
    try {
        return Run(line);
    } catch (const host::InputFileError& error) {
        std::cerr << "morvane: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const host::DrawingFileError& error) {
        std::cerr << "morvane: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const host::ConvertError& error) {
        std::cerr << "morvane: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const host::ScriptError& error) {
        std::cerr << "morvane: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const host::OutputPathError& error) {
        std::cerr << "morvane: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const std::exception& error) {
        std::cerr << "morvane: " << error.what() << '\n';
        return kRunFailure;
    }
}
