#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Host/convert/DxfImport.h"
#include "Host/drawing/InputFile.h"
#include "Host/export/PictureOptions.h"

namespace morvane::host {

// morvane-host run DRAWING --script S.jsonl [--trace T.jsonl] [--svg OUT.svg [--preview]]
//                  [--db URL] [--library PATH] [--registry PATH]
// A file written may be "-": standard output.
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
    // How a DXF given as the drawing is read.
    DxfImportOptions dxf;
    // Who the recordings are by; the login name unless given.
    std::optional<std::string> user;
};

// morvane-host gap-all DRAWING [--rule horizontal|vertical|later] [--connector ID ...]
//                      [--gap HALF|auto] [--include-other] [--dry-run] [--db URL]
//                      [--save OUT.json] [--json]
struct GapAllArguments {
    std::string drawing;
    std::string rule = "horizontal";
    std::vector<std::string> connectors;
    bool includeOther = false;
    bool dryRun = false;
    // The gap's half-width for this run, in the drawing's units, in place of its own.
    std::optional<double> gap;
    // The half-width that fits the drawing, for this run (--gap auto).
    bool fittingGap = false;
    std::optional<std::string> database;
    std::optional<std::string> save;
    // The summary as one JSON document instead of lines of text.
    bool json = false;
    std::optional<std::string> user;
    // How a DXF given as the drawing is read.
    DxfImportOptions dxf;
};

// morvane-host tidy DRAWING [--db URL] [--save OUT.json]
struct TidyArguments {
    std::string drawing;
    std::optional<std::string> database;
    std::optional<std::string> save;
    std::optional<std::string> user;
    DxfImportOptions dxf;
};

// morvane-host flip DRAWING --at X Y [--db URL] [--save OUT.json]
struct FlipArguments {
    std::string drawing;
    std::vector<double> at;
    std::optional<std::string> database;
    std::optional<std::string> save;
    std::optional<std::string> user;
    DxfImportOptions dxf;
};

// morvane-host refresh DRAWING [--db URL] [--save OUT] [--json]
struct RefreshArguments {
    std::string drawing;
    std::optional<std::string> database;
    std::optional<std::string> save;
    bool json = false;
    std::optional<std::string> user;
    DxfImportOptions dxf;
};

// morvane-host convert IN OUT.json [--connector-layers=P,...] [--line-layers=P,...]
//                      [--units=U] [--sides=N] [--folio=N]
// morvane-host convert PROJECT.qet --list-folios
// morvane-host convert PROJECT.qet OUTDIR --all-folios [--force]
struct ConvertOptions {
    std::string input;
    // A drawing, or with allFolios a folder; empty with listFolios.
    std::string output;
    DxfImportOptions dxf;
    // The folio of a QElectroTech project, 1-based.
    std::optional<int> folio;
    bool listFolios = false;
    bool allFolios = false;
    // The folios may be written over drawings already there.
    bool force = false;
    // What was left out is not listed.
    bool quiet = false;
};

// morvane-host export DRAWING OUT [--format=F] [--style=S] [--labels] [--stroke=MM]
//                     [--dpi=N] [--db=URL]
struct ExportOptions {
    std::string drawing;
    std::string output;
    // From --format, or else from the output's extension: svg, pdf, png or dxf.
    std::string format;
    PictureOptions picture;
    // The gaps recorded there for the drawing are the ones drawn.
    std::optional<std::string> database;
    // How a DXF given as the drawing is read.
    DxfImportOptions dxf;
};

// morvane-host history DRAWING [--db URL] [--connector ID] [--since TIME] [--json]
struct HistoryArguments {
    std::string drawing;
    std::optional<std::string> database;
    std::optional<std::string> connector;
    // UTC, ISO 8601 as the history writes it (normalised from what was given).
    std::optional<std::string> since;
    bool json = false;
};

// morvane-host restore DRAWING --connector ID --revision N [--expect-revision R] [--db URL]
//                      [--user NAME]
struct RestoreArguments {
    std::string drawing;
    std::string connector;
    std::int64_t revision = 0;
    // Restore only if the connector is still at this revision: else it is a conflict.
    std::optional<std::int64_t> expectRevision;
    std::optional<std::string> database;
    std::optional<std::string> user;
};

// morvane-host watch DRAWING [--db URL] [--json]
struct WatchArguments {
    std::string drawing;
    std::optional<std::string> database;
    bool json = false;
};

enum class Verb { Run, GapAll, Tidy, Flip, Refresh, Convert, Export, History, Restore, Watch };

struct CommandLine {
    Verb verb = Verb::Run;
    RunOptions run;
    GapAllArguments gapAll;
    TidyArguments tidy;
    FlipArguments flip;
    RefreshArguments refresh;
    ConvertOptions convert;
    ExportOptions exported;
    HistoryArguments history;
    RestoreArguments restore;
    WatchArguments watch;
    // How much of each input is read at most.
    std::uint64_t maxSize = kDefaultInputLimit;
    // The help or the version that was asked for: it goes to standard output and
    // nothing runs.
    std::optional<std::string> printed;
};

// Arguments that do not make a command; the message says what is wrong and `Hint()`
// where to read more.
class UsageError : public std::runtime_error {
  public:
    UsageError(const std::string& message, std::string command)
        : std::runtime_error(message), m_command(std::move(command)) {}

    // "Try 'morvane-host run --help' for more information."
    std::string Hint() const;

  private:
    std::string m_command;
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace morvane::host
