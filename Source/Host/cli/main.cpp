/*
 * Turns a command line into one run of morvane-host and its exit status. main parses the
 * arguments, sets the input limit and calls Dispatch, which hands over to the function of the
 * verb; an exception that escapes from there becomes one message on std::cerr and a status. Export
 * and Run are the two verbs that need Qt, so Dispatch makes the application object for them alone.
 * Both check their outputs against their inputs first and then take the drawing through ReadGiven.
 */
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "Batch/GapAll.h"
#include "Host/cli/BatchVerbs.h"
#include "Host/cli/CommandLine.h"
#include "Host/cli/DrawingInput.h"
#include "Host/cli/FolioFiles.h"
#include "Host/cli/HistoryVerbs.h"
#include "Host/convert/ConvertError.h"
#include "Host/convert/DrawingImport.h"
#include "Host/convert/FileFormat.h"
#include "Host/convert/QetProject.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"
#include "Host/drawing/InputFile.h"
#include "Host/drawing/OutputPaths.h"
#include "Host/export/DxfExport.h"
#include "Host/export/PictureFiles.h"
#include "Host/records/DatabaseFiles.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/DatabaseUrl.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/DrawingFormats.h"
#include "Host/session/EngineEntries.h"
#include "Host/session/FittingGap.h"
#include "Host/session/HostRegistry.h"
#include "Host/session/HostSession.h"
#include "Host/session/NotRecorded.h"
#include "Host/session/RuntimeFolder.h"
#include "Host/session/ServerLibrary.h"
#include "Host/session/SessionFiles.h"
#include "Host/session/SessionScript.h"

namespace {

using namespace morvane::host;

// The exit codes that --help lists.
constexpr int kRunFailure = 1;
constexpr int kUsageFailure = 2;
constexpr int kNotRecorded = 3;
constexpr const char* kStandardOutput = "-";

// A drawing of our own, read straight into `entries` when given; a DXF, KiCad schematic or
// QElectroTech folio read in memory as convert reads it, a DXF, given the gap database, as
// ReadKeptDxf reads it. Any other file is refused in one line that says what it is.
Drawing ReadGiven(const std::string& file, const DxfImportOptions& dxf,
                  const std::optional<std::string>& database, EngineEntries* entries = nullptr) {
    const FileFormat format = DrawingFormatOf(file);
    if (format == FileFormat::Drawing) {
        return entries != nullptr ? LoadDrawing(file, *entries) : LoadDrawing(file);
    }
    ImportedDrawing imported;
    // Without a database the DXF is imported as the other foreign files are and its notes are
    // printed here; ReadKeptDxf is handed std::cerr for its own.
    if (format == FileFormat::Dxf && database) {
        imported.drawing = ReadKeptDxf(file, dxf, *database, std::cerr).import.drawing;
    } else {
        imported = ImportDrawing(file, format, dxf);
        for (const std::string& note : imported.notes) {
            std::cerr << "morvane-host: " << file << ": " << note << '\n';
        }
    }
    // Reached by foreign files only, as a drawing of our own has returned above.
    GiveFittingGap(imported.drawing);
    if (entries != nullptr) {
        *entries = EngineEntries::Of(imported.drawing);
    }
    // The drawing is a member of a local and not a local itself, so a plain return would copy it.
    return std::move(imported.drawing);
}

// The folio options name a project: anything else is refused before it is read whole.
void CheckIsProject(const ConvertOptions& options) {
    const Sniffed sniffed = SniffFormat(ReadHead(options.input), options.input);
    if (sniffed.format != FileFormat::Qet) {
        // What the sniffer took the file for is the better message; the general words stand in
        // where it has none.
        throw ConvertError(options.input + ": " +
                           (sniffed.seems.empty() ? "not a QElectroTech project" : sniffed.seems) +
                           "; the folio options are for QElectroTech projects");
    }
}

QetProject ReadProject(const ConvertOptions& options) {
    CheckIsProject(options);
    return QetProject(ReadWhole(options.input), options.input);
}

int Convert(const ConvertOptions& options) {
    if (options.listFolios) {
        ListFolios(ReadProject(options), std::cout);
        // A stream that has failed by now means that the listing did not get out, which is a
        // failed run.
        return std::cout ? 0 : kRunFailure;
    }
    if (options.allFolios) {
        WriteAllFolios(ReadProject(options), options, std::cout, std::cerr);
        return std::cout ? 0 : kRunFailure;
    }
    // Checked before the input is read, so a bad pair of paths costs no conversion.
    CheckOutputs({{"the file to convert", options.input}}, {{"OUT", options.output}});
    if (options.folio) {
        CheckIsProject(options);
    }
    // Without --folio the number is 0, which stands for the only folio of a project.
    const ImportedDrawing imported =
        ImportGapped(options.input, options.dxf, FolioChoice{options.folio.value_or(0)});
    // --quiet silences the list of what was left out, but not the notes below, which are printed
    // in either case.
    for (const std::string& part : options.quiet ? std::vector<std::string>{} : imported.leftOut) {
        std::cerr << "morvane-host: " << options.input << ": left out: " << part << '\n';
    }
    for (const std::string& note : imported.notes) {
        std::cerr << "morvane-host: " << options.input << ": " << note << '\n';
    }
    // Flushed at once, so that a failed write shows in the state of std::cout when the status is
    // taken from it below.
    if (options.output == kStandardOutput) {
        std::cout << DrawingText(imported.drawing) << std::flush;
    } else {
        SaveDrawing(imported.drawing, options.output);
    }
    return std::cout ? 0 : kRunFailure;
}

int Export(const ExportOptions& options) {
    std::vector<NamedFile> inputs{{"the drawing", options.drawing}};
    if (options.database) {
        // The files of the database count as inputs too, so that OUT is checked against them as it
        // is against the drawing.
        const std::vector<NamedFile> database = DatabaseFiles(DatabaseUrl(*options.database));
        inputs.insert(inputs.end(), database.begin(), database.end());
    }
    CheckOutputs(inputs, {{"OUT", options.output}});
    Drawing drawing = ReadGiven(options.drawing, options.dxf, options.database);
    if (options.database) {
        // Recorded gaps take the place of those read from the file, for connectors alone. A
        // connector that the records do not know keeps the gaps it came with.
        const auto recorded =
            GapDatabase(*options.database).Recorded(DocumentKey(drawing, options.drawing));
        for (DrawingItem& item : drawing.objects) {
            if (const auto found = recorded.find(item.id);
                found != recorded.end() && item.kind == ObjectKind::Connector) {
                item.gaps = found->second;
            }
        }
    }
    if (options.format == "dxf") {
        WriteDxf(drawing, options.picture, options.output);
        return 0;
    }
    // A DXF has returned above, so whatever is neither svg nor pdf is painted as PNG.
    const PictureFormat format = options.format == "svg"   ? PictureFormat::Svg
                                 : options.format == "pdf" ? PictureFormat::Pdf
                                                           : PictureFormat::Png;
    WritePicture(drawing, options.picture, format, options.output);
    return 0;
}

// Pairs each path with the option that gave it, for CheckOutputs; options that were not given add
// nothing.
std::vector<NamedFile> Outputs(const RunOptions& options) {
    std::vector<NamedFile> outputs;
    if (options.trace) {
        outputs.push_back({"--trace", *options.trace});
    }
    if (options.svg) {
        outputs.push_back({"--svg", *options.svg});
    }
    return outputs;
}

int Run(const RunOptions& options) {
    const std::string databaseUrl = options.database.value_or(DefaultDatabase());
    CheckOutputs(SessionInputFiles({options.drawing, options.script, databaseUrl, options.library,
                                    options.registry}),
                 Outputs(options));
    // Read straight into the engine: the session needs no other copy of the objects.
    EngineEntries entries;
    // databaseUrl has a value even without --database, so a DXF goes through ReadKeptDxf here. The
    // objects land in `entries`, and the returned drawing serves as header and for the document
    // key.
    const Drawing header = ReadGiven(options.drawing, options.dxf, databaseUrl, &entries);
    const std::vector<ScriptLine> script = ReadScript(options.script);
    // Only the path that the library's registration writes is loaded afterwards.
    const HostRegistry controls(
        std::filesystem::absolute(options.library.value_or(DefaultServerLibrary())),
        options.registry ? std::optional<std::filesystem::path>(*options.registry) : std::nullopt);
    // Shared with the session, which keeps its own hold on it; the user is set before the session
    // gets it, so what the session does runs under that name.
    auto database = std::make_shared<GapDatabase>(databaseUrl);
    if (options.user) {
        database->SetUser(*options.user);
    }
    // `entries` is moved into the session and must not be used after this.
    HostSession session(header, std::move(entries), DocumentKey(header, options.drawing), database,
                        std::cerr, controls, WithGapBar::Yes);
    // The script is checked before the trace is opened: opening truncates the file, so a script
    // that Check refuses leaves an older trace as it was.
    session.Check(script, options.script);

    std::ofstream trace;
    if (options.trace && *options.trace != kStandardOutput) {
        trace.open(*options.trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            throw std::runtime_error(*options.trace + ": cannot be written");
        }
    }
    // Null for no trace, std::cout for "-" and the opened file otherwise. The pointer is passed to
    // Play and Close alike, so both write to the same stream.
    std::ostream* traced = !options.trace                      ? nullptr
                           : *options.trace == kStandardOutput ? &std::cout
                                                               : &trace;
    session.Play(script, options.script, traced);
    // Asked before Close for the first time and again at the end, as closing can add a failure of
    // its own.
    bool failed = session.Failed();
    // The picture shows what the user saw last, before the drawing is closed; a picture
    // that cannot be written still lets the drawing close and record.
    if (options.svg) {
        try {
            session.WriteSvg(*options.svg, options.preview);
        } catch (const std::exception& error) {
            std::cerr << "morvane-host: " << error.what() << '\n';
            failed = true;
        }
    }
    session.Close(traced);
    // Looked at after Close, which is given the trace as well, so that a failed write in either
    // step counts.
    if (traced != nullptr && !*traced) {
        std::cerr << "morvane-host: " << *options.trace << ": cannot be written\n";
        failed = true;
    }
    // Comes ahead of the general status: a run that both failed and left something unrecorded
    // answers 3, not 1.
    if (!ListNotRecorded(session.Database(), std::cerr, "morvane-host")) {
        return kNotRecorded;
    }
    return failed || session.Failed() ? kRunFailure : 0;
}

int Dispatch(const CommandLine& line, char** argv) {
    switch (line.verb) {
        case Verb::GapAll:
            return GapAllVerb(line.gapAll, std::cout, std::cerr);
        case Verb::Tidy:
            return TidyVerb(line.tidy, std::cout, std::cerr);
        case Verb::Flip:
            return FlipVerb(line.flip, std::cout, std::cerr);
        case Verb::Refresh:
            return RefreshVerb(line.refresh, std::cout, std::cerr);
        case Verb::Convert:
            return Convert(line.convert);
        case Verb::History:
            return HistoryVerb(line.history, std::cout);
        case Verb::Restore:
            return RestoreVerb(line.restore, std::cout, std::cerr);
        case Verb::Watch:
            // WatchVerb does not return, so control cannot fall through into the next case.
            WatchVerb(line.watch, std::cout, std::cerr);
        case Verb::Run:
        case Verb::Export:
            // These two leave the switch for the Qt set-up below; the other verbs have returned
            // without needing it.
            break;
    }
    // The bar is a widget that nobody looks at, and pictures are painted off screen: no
    // display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The bar's widgets and the painting need an application object. It is given no
    // arguments of ours: it would take --style for its own.
    const RuntimeFolder runtime;
    // QApplication holds this count by reference, so it has to be a variable that lives as long as
    // `app`. At 1 it shows Qt the program's name and nothing after it.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return line.verb == Verb::Export ? Export(line.exported) : Run(line.run);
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
    // Text that the parser has ready is the whole answer: no verb runs.
    if (line.printed) {
        std::cout << *line.printed;
        return 0;
    }
    // Set before Dispatch, so that it is in force when a verb reads its first file.
    SetInputLimit(line.maxSize);
    // Handlers are tried from top to bottom, so std::exception has to stay last or it would take
    // the others' place. A ConvertError thus ends with 2, while the runtime_error that Run raises
    // for a trace it cannot open ends with 1. A new error type for bad input needs a handler of
    // its own above the last.
    try {
        return Dispatch(line, argv);
    } catch (const InputFileError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const DrawingFileError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const ConvertError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const ScriptError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const morvane::batch::UnknownConnector& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const OutputPathError& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kUsageFailure;
    } catch (const std::exception& error) {
        std::cerr << "morvane-host: " << error.what() << '\n';
        return kRunFailure;
    }
}
