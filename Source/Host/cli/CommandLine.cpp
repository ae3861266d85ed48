/*
 * Turns the program's arguments into a CommandLine. Each verb is a CLI11 subcommand whose options
 * write straight into that verb's struct inside the one CommandLine, and whose callback sets
 * line.verb. ParseCommandLine builds the parser through the Add functions, answers an empty or
 * unknown command itself, lets CLI11 parse, and then makes the checks that span several options.
 * Usage failures leave as a UsageError carrying the command whose help the hint should name. The
 * options hold references into the CommandLine, so it has to outlive the parser and stay in place
 * while parsing runs.
 */
#include "Host/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "Host/records/DatabaseFiles.h"
#include "Host/records/IsoTime.h"
#include "Host/session/ProgramArguments.h"

namespace morvane::host {

namespace {

// Names the program in the parser, the version line and the usage hints. The help texts below
// spell the name out on their own, so a new name has to be changed there as well.
constexpr const char* kProgram = "morvane-host";

// Printed below the options of "run --help". The formats, defaults and exit statuses in it are
// plain text, tied to nothing the compiler checks, so a change to the session's behaviour needs a
// matching change here. The raw string ends at the first closing parenthesis directly followed by
// a double quote, so the text itself must not contain that pair.
const char* const kRunHelp =
    R"(A file written may be -, standard output. Connectors are recorded in the
SQLite file $XDG_DATA_HOME/morvane/gaps.sqlite unless --db names another file or
a postgresql:// URL. The library registered is the libmorvane.so.1 installed
beside this program (else the one built with it) unless --library names another;
the registry store is a private one for the run unless --registry names one.

The session script holds one JSON object a line, played in order:
  {"do": "start"}                      create the command and its bar
  {"do": "move", "x": X, "y": Y}       move the pointer to the model point (X, Y)
  {"do": "click", "button": 1, "x": X, "y": Y}
                                       click there (button 1 left, 2 right); the
                                       engine locates the object under the pointer,
                                       or "pick": "W1" names it (null: none)
  {"do": "bar", "gap": true}           click "Gap/Ungap" until it is in that state
  {"do": "bar", "size": "Manual"}      choose an entry of the size list
  {"do": "bar", "heal": true}          click the heal button (a disabled one takes
                                       no click)
  {"do": "select", "ids": ["W1"]}      replace the selection
  {"do": "zoom", "factor": 2}          magnify the view about its centre (0.5
                                       shows twice as much)
  {"do": "terminate"}                  the command control's terminate event
A line that cannot be read is refused with its number before anything runs.

The trace holds one JSON object a line, written after each event:
  n          the script line's number
  do         the event
  prompt     the status prompt
  display    what the dynamic display holds, in the order added: "point", "line",
             "circle", "polyline" items with their coordinates, "style" and
             "mode", and "picture" items with the picture's number and position
  clears, refreshes
             how often the display was cleared and refreshed during the event
  us         the event's wall time in microseconds, from its delivery to the
             engine's control until the handler returned
  bound      the id of the connector the command is bound to, or null
  ended      whether the command has ended
  gaps       the gaps of every connector that has a gap store, by id:
             [[x1, y1, x2, y2], ...]
  errors     errors reported during the event: procedure, number, source,
             description
  messages   message boxes shown during the event: title, text, style
  records    connectors recorded in the database during the event, with their gaps
Numbers read back as the same doubles. A command still running when the script
ends is terminated, as when the drawing is closed, and the trace shows that as one
more "terminate" line.

Errors reported by the command are printed on standard error, one line each. An
event that fails is reported naming its script line, and the session goes on. No
output may be the drawing, the script, the SQLite database or another output;
such a run is refused before anything is written.

A connector whose record fails (the database locked, full, away) is held back and
recorded again, in order, with every later record and when the drawing closes
("close" in the trace). So is one whose record could not be read at the start:
nothing is recorded over what the database holds unseen. A connector that someone
else recorded after this run read it is a conflict: its gaps are kept here and
not recorded. What is not recorded at the end is listed on standard error.

Exit status:
  0  the session played and everything was recorded
  1  an event, an output or the run failed
  2  the command line, the drawing, the script or an output path was refused
     before anything ran
  3  the session played, but some connectors are not recorded (listed on
     standard error)
When 1 and 3 both apply, the status is 3.)";

// SQLite takes some names for a database that is gone when the run ends, with every
// record made in it.
CLI::Validator KeepsWhatIsRecorded() {
    // A CLI11 validator accepts a value by answering an empty string and refuses it by answering
    // the message to show, so whatever KeepsNothing says becomes the usage error. The value is
    // made a database URL only for this test: the option keeps the text as it was typed. The empty
    // description keeps the validator out of the option's help line.
    return CLI::Validator(
        [](const std::string& database) { return KeepsNothing(DatabaseUrl(database)); }, "");
}

// Shared by the verbs that record. Without --user the optional stays as it was, so the login name
// promised in the help is not filled in here but has to be found by whoever uses the field.
void AddUser(CLI::App* verb, std::optional<std::string>& user) {
    verb->add_option("--user", user, "who the recordings are by (default: the login name)")
        ->type_name("NAME");
}

// Adds the options that say how a DXF is read, shared by run, convert, export and the verbs built
// with AddDrawingWork. The defaults quoted in the help are text only: the values come from
// DxfImportOptions, and the two must be kept in step.
void AddDxfOptions(CLI::App* verb, DxfImportOptions& dxf) {
    // Marks that at least one DXF option was typed, which the values alone cannot show: "--units
    // mm" sets it although mm is the default. The lambda refers to the caller's struct, not to
    // this function's parameter, so it may run long after this function has returned.
    const auto given = [&dxf](const std::string&) { dxf.given = true; };
    // The comma splits one argument into several patterns: "*WIRE*,NET" arrives as two, and the
    // marker above runs once for each, which does no harm.
    verb->add_option("--connector-layers", dxf.connectorLayers,
                     "DXF layers of connectors, names or shell patterns of any case (default: "
                     "*WIRE*,*CONN*)")
        ->type_name("LAYERS")
        ->delimiter(',')
        ->each(given);
    verb->add_option("--line-layers", dxf.lineLayers,
                     "DXF layers of lines, likewise (default: none)")
        ->type_name("LAYERS")
        ->delimiter(',')
        ->each(given);
    // The unit names are compared as written, so "mm" passes and "MM" is refused.
    verb->add_option("--units", dxf.units, "a DXF's units when its header has none (default: mm)")
        ->type_name("UNIT")
        ->check(CLI::IsMember({"mm", "cm", "m", "in", "ft"}))
        ->each(given);
    // Both ends of the range are allowed. Three is the fewest sides a polygon can have.
    verb->add_option("--sides", dxf.circleSides,
                     "sides of a DXF circle's polygon, an arc its share (default: 64)")
        ->type_name("N")
        ->check(CLI::Range(3, 100000))
        ->each(given);
}

// Adds the verb that plays a script. The references taken here point into the caller's
// CommandLine, so the options go on writing to the right place after this function returns.
void AddRun(CLI::App& program, CommandLine& line) {
    RunOptions& run = line.run;
    CLI::App* verb = program.add_subcommand(
        "run", "Play a session script on a drawing through the Gapping command.");
    // CLI11 runs this once the whole command line has been read and its requirements are met. It
    // is the only thing that tells the caller which verb was given, so a new verb without such a
    // callback would be taken for whatever line.verb held before.
    verb->callback([&line] { line.verb = Verb::Run; });
    verb->footer(kRunHelp);
    AddDrawingArgument(*verb, run.drawing)->required();
    AddDxfOptions(verb, run.dxf);
    verb->add_option("--script", run.script, "the session script, one event a line")
        ->type_name("S.jsonl")
        ->required();
    verb->add_option("--trace", run.trace, "write one JSON line after each event")
        ->type_name("T.jsonl");
    // The option is kept in a variable because --preview below has to name it as its condition.
    CLI::Option* svg = verb->add_option("--svg", run.svg,
                                        "draw the drawing at the end, connectors broken at "
                                        "their gaps")
                           ->type_name("OUT.svg");
    // The preview is drawn on top of the SVG, so --preview without --svg is refused. With the
    // override disabled the flag can only be switched on: "--preview=false" is an error, not a
    // quiet no.
    verb->add_flag("--preview", run.preview, "draw the last preview and cursor on top")
        ->needs(svg)
        ->disable_flag_override();
    verb->add_option("--db", run.database, "where connectors are recorded")
        ->type_name("URL")
        ->check(KeepsWhatIsRecorded());
    verb->add_option("--library", run.library, "the control library to register and run")
        ->type_name("PATH");
    verb->add_option("--registry", run.registry, "the registry store to register it in")
        ->type_name("PATH");
    AddUser(verb, run.user);
}

// Printed below the options of "gap-all --help". It is the description of the placement rules that
// users see, so the numbers in it (the stroke of 0.25 mm, the 0.003 m default, the range of the
// automatic size) have to follow the code that places the gaps.
const char* const kGapAllHelp =
    R"(At every proper crossing of two connectors, or of a connector and a line, a
standard gap is placed on one connector: by the rule, the more horizontal of the
two (horizontal, the default), the more vertical (vertical) or the later in the
file (later); equals go to the later. A connector crossing a line, or an object of
kind other with --include-other, takes the gap itself. Touches, T-joints, shared
ends and collinear overlaps are no crossings. A gap lies on one straight run of
its connector and keeps a stroke (0.25 mm) from its corners and ends: where the
room is short it is shortened, where even a gap of 1 mm would not fit it goes to
the other connector of the crossing if that one has room (listed), and else the
crossing is skipped and listed. Crossings on one straight run share a gap where
two gaps would leave less than a half-width of wire between them; a gap that
would leave less than that beside another across a bend is skipped, as is a
crossing that a gap of either object already holds.
The gap is --gap or the drawing's own "gap" (its half-width either side, in the
drawing's units), or else 0.003 m either side. --gap auto takes the size that fits
the drawing: at each crossing, the room of the straight run the gap would lie on
and a third of the way to the crossing beside it; the size a fifth of the crossings
offer at most, rounded down to 0.05 mm, between 0.5 mm and 3 mm. The converter
writes that size as the "gap" of the drawings it makes.

The connectors changed are recorded in the database as the command records them;
the drawing file is only written with --save.)";

// Adds what gap-all, tidy, flip and refresh have in common: the drawing, the database, the file to
// save to and the DXF options. The caller passes the fields of its own struct, so the verbs share
// the wording and the checks but not the values.
void AddDrawingWork(CLI::App* verb, std::string& drawing, std::optional<std::string>& database,
                    std::optional<std::string>& save, DxfImportOptions& dxf) {
    AddDrawingArgument(*verb, drawing)->required();
    verb->add_option("--db", database, "where connectors are recorded")
        ->type_name("URL")
        ->check(KeepsWhatIsRecorded());
    // Left unset unless typed, which is how a run that must not write a drawing file is told
    // apart. The name "--save" is also looked up by AddGapAll, so renaming it here means renaming
    // it there.
    verb->add_option("--save", save,
                     "write the drawing with its gaps to this file: a drawing file, or for a "
                     "DXF the DXF itself with its gapped connectors cut")
        ->type_name("OUT.json|OUT.dxf");
    AddDxfOptions(verb, dxf);
}

// Reads the whole text as one number: "0.5" passes, while "0.5mm", "0" and "-1" do not. The test
// for finite values is needed because "inf" reads as a number and is above 0. The value is looked
// at only after the conversion has succeeded. The conversion comes from CLI11's detail namespace,
// so look at this line when that library is upgraded.
bool IsPositiveLength(const std::string& text) {
    double value = 0;
    return CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0;
}

// The word that asks for a fitted size. The check and the function behind --gap both compare with
// this constant; if they differed, the word could pass the check and then be read as a number.
constexpr const char* kFitting = "auto";

// Checks the text of --gap without converting it. The field itself is set by the option's own
// function in AddGapAll.
CLI::Validator PositiveLengthOrFitting() {
    return CLI::Validator(
        [](const std::string& text) {
            // The conditional applies to both tests together, so either the word or a positive
            // length gives the empty answer that means accepted. "0" gives the message: "0" is no
            // length, give a number above 0, or auto.
            return text == kFitting || IsPositiveLength(text)
                       ? std::string()
                       : "\"" + text + "\" is no length: give a number above 0, or auto";
        },
        "");
}

// Adds the verb that gaps every crossing. AddDrawingWork has to be called before the --dry-run
// option is set up, because the exclusion there looks for an option that call adds.
void AddGapAll(CLI::App& program, CommandLine& line) {
    GapAllArguments& gapAll = line.gapAll;
    CLI::App* verb =
        program.add_subcommand("gap-all", "Gap every crossing of a drawing in one go.");
    verb->callback([&line] { line.verb = Verb::GapAll; });
    verb->footer(kGapAllHelp);
    AddDrawingWork(verb, gapAll.drawing, gapAll.database, gapAll.save, gapAll.dxf);
    AddUser(verb, gapAll.user);
    // The rule is kept as the word that was typed, and only these three exact spellings get
    // through. Without the option the field keeps the default of its struct, which the help gives
    // as horizontal.
    verb->add_option("--rule", gapAll.rule, "which of two crossing connectors takes the gap")
        ->type_name("horizontal|vertical|later")
        ->check(CLI::IsMember({"horizontal", "vertical", "later"}));
    // One --connector takes one or more ids, since a negative upper bound means no limit to CLI11.
    // "--connector W1 W2" therefore names two connectors.
    verb->add_option("--connector", gapAll.connectors, "only the crossings of these connectors")
        ->type_name("ID")
        ->expected(1, -1);
    // A function is used instead of a plain field because one argument sets two fields. CLI11 runs
    // the check before it, so the text that arrives is either the word auto or a length the check
    // has accepted.
    verb->add_option_function<std::string>(
            "--gap",
            [&gapAll](const std::string& text) {
                // Both fields are set together so that they cannot contradict each other: "auto"
                // gives fittingGap true and no gap, "0.5" gives fittingGap false and a gap of 0.5.
                // Without --gap neither is touched, which leaves a third case: the drawing's own
                // size or the default.
                gapAll.fittingGap = text == kFitting;
                gapAll.gap = gapAll.fittingGap ? std::nullopt : std::optional(std::stod(text));
            },
            "the gap's half-width, in the drawing's units, or auto for the size that fits it")
        ->type_name("HALF|auto")
        ->check(PositiveLengthOrFitting());
    verb->add_flag("--include-other", gapAll.includeOther,
                   "gap connectors where they cross objects of kind other too")
        ->disable_flag_override();
    CLI::Option* dryRun =
        verb->add_flag("--dry-run", gapAll.dryRun, "say what would be gapped, change nothing")
            ->disable_flag_override();
    // A dry run promises to change nothing, so it cannot be combined with writing a drawing. CLI11
    // looks the name up at once and throws if the verb has no such option yet, so this line must
    // stay after AddDrawingWork. The exclusion works both ways, whichever of the two is typed
    // first.
    dryRun->excludes("--save");
    verb->add_flag("--json", gapAll.json, "print the summary as JSON")->disable_flag_override();
}

// Adds the verb that removes gaps holding no crossing. It has no options beyond the shared ones,
// so everything it needs comes from AddDrawingWork and AddUser.
void AddTidy(CLI::App& program, CommandLine& line) {
    CLI::App* verb =
        program.add_subcommand("tidy", "Remove every gap that no longer holds a crossing.");
    verb->callback([&line] { line.verb = Verb::Tidy; });
    AddDrawingWork(verb, line.tidy.drawing, line.tidy.database, line.tidy.save, line.tidy.dxf);
    AddUser(verb, line.tidy.user);
}

// Adds the verb that moves one gap to the other connector. The gap is chosen by a point and not by
// an id, so --at is required.
void AddFlip(CLI::App& program, CommandLine& line) {
    CLI::App* verb = program.add_subcommand(
        "flip", "Move the gap nearest a point to the other connector of its crossing.");
    verb->callback([&line] { line.verb = Verb::Flip; });
    AddDrawingWork(verb, line.flip.drawing, line.flip.database, line.flip.save, line.flip.dxf);
    AddUser(verb, line.flip.user);
    // Takes exactly two values, X and then Y, as in "--at 12.5 40". A single number is refused by
    // the parser.
    verb->add_option("--at", line.flip.at, "the point, in the drawing's units")
        ->type_name("X Y")
        ->expected(2)
        ->required();
}

// Printed below the options of "refresh --help". The words kept, moved and orphaned are explained
// to users here, so they have to stay the ones the verb reports.
const char* const kRefreshHelp =
    R"(Each gap the database holds for the drawing remembers the crossing it was made
for: the connector it cuts, the object crossing it there, and where along the
connector that was. After the drawing's geometry changed (a sheet converted again
after it was edited, a revised drawing), refresh looks at every gap:
  kept      a crossing of the same two objects still lies inside it;
  moved     the two cross elsewhere: the gap goes, at its own size, to the
            crossing of the two nearest where it was along the connector, placed
            as gap-all places a gap (on one straight run, a stroke from its
            corners and ends, clear of the connector's other gaps, shortened where
            the room is short);
  orphaned  the two no longer cross (or one of them is gone), every crossing of
            the two is gapped already, or there is no room: the gap is left where
            it is and listed.
A gap made over no crossing, and one recorded before gaps remembered their
crossings, stays where it is. Ids must stay the same from one revision to the
next: a KiCad sheet's come from its uuids.
The connectors whose gaps moved are recorded in the database as the command
records them; the drawing file is only written with --save.)";

// Adds the verb that brings gaps back over their crossings after the drawing was revised. It
// shares its options with gap-all's common part, and has neither a rule nor a gap size, since a
// moved gap keeps its own size.
void AddRefresh(CLI::App& program, CommandLine& line) {
    RefreshArguments& refresh = line.refresh;
    CLI::App* verb = program.add_subcommand(
        "refresh",
        "Bring the gaps of a revised drawing back over the crossings they were made for.");
    verb->footer(kRefreshHelp);
    verb->callback([&line] { line.verb = Verb::Refresh; });
    AddDrawingWork(verb, refresh.drawing, refresh.database, refresh.save, refresh.dxf);
    AddUser(verb, refresh.user);
    verb->add_flag("--json", refresh.json, "print the summary as JSON")->disable_flag_override();
}

// Printed below the options of "convert --help". It refers to IN and OUT, which have to match the
// names of the two positional arguments in AddConvert.
const char* const kConvertHelp = R"(IN may be:
  an ASCII DXF (R12 to 2018): LINE, LWPOLYLINE, 2D POLYLINE, ARC and CIRCLE, and the
    entities of inserted blocks, placed by their inserts. Entities on a connector
    layer become connectors, on a line layer lines, on any other layer "other"
    objects, but for ARC and CIRCLE, which are arcs and circles shown there. Units
    come from the header's $INSUNITS, or --units when it has none.
    TEXT, MTEXT (without its formatting codes), the attributes of inserts,
    ELLIPSE, SPLINE, SOLID and solid HATCH become annotations with their layer
    and colour (by layer resolved), shown and exported and never gapped. Patterned
    hatches, images and other entities are left out. Objects take their ids from
    their entities' handles and the drawing from $FINGERPRINTGUID, so a DXF
    converted again keeps its gaps in the database; a file without handles
    numbers its objects in the order of the file.
  a KiCad 6 or later schematic (.kicad_sch): wires become connectors, chained
    where exactly two wire ends meet and nothing else is there; buses, bus entries
    and graphic lines become lines; symbol bodies and sheets "other" objects.
    Everything else a plot of the sheet shows (fills, visible fields, pin names
    and numbers, labels with their outlines, notes, text boxes, junction dots,
    no-connect marks, the paper with its title block) becomes annotations, shown
    and exported with the drawing and never gapped. Ids come from the uuids, so a
    sheet converted again keeps its gaps in the database.
  a QElectroTech project (.qet): one folio, --folio N of those --list-folios
    prints (a project of one folio needs none), or with --all-folios each folio
    into the folder OUT as NN-TITLE.json, never over a file already there unless
    --force. Conductors become connectors, each routed as QElectroTech routes it
    where the file stores no path; the graphics of elements from the project's
    collection "other" objects; texts, fills, shapes, the frame and the title
    block annotations. The drawing's id comes from the project's and the folio's
    titles and the folio's number, so a folio converted again keeps its gaps.
  a morvane-drawing JSON file, written again in metres.
What a file holds that is not read is listed on standard error, one line a kind
with its count, unless --quiet. The drawing is written in metres, whole or not at
all; OUT may be -, standard output.)";

// Adds the verb that makes drawing files. Which of its options go together depends on the task:
// one folio, a list of folios, or all of them. The exclusions at the end keep these three apart,
// and ParseCommandLine checks OUT afterwards.
void AddConvert(CLI::App& program, CommandLine& line) {
    ConvertOptions& convert = line.convert;
    CLI::App* verb = program.add_subcommand(
        "convert",
        "Convert a DXF, a KiCad schematic or the folios of a QElectroTech project into "
        "morvane-drawing JSON files.");
    verb->callback([&line] { line.verb = Verb::Convert; });
    verb->footer(kConvertHelp);
    // CLI11 fills positional arguments in the order they are added, so IN must come before OUT. In
    // the other order the first path typed would be taken for the output.
    verb->add_option("IN", convert.input, "the file to convert")->type_name("")->required();
    // Not marked as required, because --list-folios writes no file. ParseCommandLine asks for OUT
    // in the other cases, once it is known which flags were given.
    verb->add_option("OUT", convert.output, "the drawing to write (with --all-folios, a folder)")
        ->type_name("");
    AddDxfOptions(verb, convert.dxf);
    // Folios are counted from 1, so 0 is refused here and does not reach the converter.
    CLI::Option* folio =
        verb->add_option("--folio", convert.folio, "the folio of a QElectroTech project, from 1")
            ->type_name("N")
            ->check(CLI::PositiveNumber);
    CLI::Option* list =
        verb->add_flag("--list-folios", convert.listFolios,
                       "print the number and title of each folio of a QElectroTech project");
    CLI::Option* all = verb->add_flag("--all-folios", convert.allFolios,
                                      "convert every folio of a project into the folder OUT");
    verb->add_flag("--force", convert.force, "with --all-folios, write over drawings there");
    verb->add_flag("--quiet", convert.quiet, "do not list what was left out");
    // An exclusion holds in both directions in CLI11, so these three calls cover every pair of the
    // three options: folio with list, folio with all, and list with all.
    folio->excludes(list)->excludes(all);
    list->excludes(all);
}

// Printed below the options of "export --help". The default margin, stroke and resolution it
// mentions are text, and have to follow the values used when the picture is drawn.
const char* const kExportHelp =
    R"(The format is the output's extension unless --format names it; OUT may be -,
standard output, given --format. SVG, PDF and PNG show the drawing at 1:1 with a
margin of 10 mm: an SVG at 96 pixels an inch, a PDF on the smallest ISO A sheet that
holds it (A0, scaled down, when none does), a PNG at --dpi. Widths are in the
drawing's units: connectors --stroke wide, lines and other objects thinner.
A gap with another object crossing under it is drawn as the style says: gap (the
connector interrupted), arc (a half circle hopping over each crossing, side by side
where a gap holds several, none wider than the gap's half-width) or square (one
rectangular hop over them all); hops bulge up from the more horizontal connectors
and left from the more vertical (--hop-side down: down and right). A gap with
nothing under it, or over a corner of its connector, stays a plain gap. Texts,
symbols, junctions and the other annotations are drawn under the objects, in Qt's
fonts at their height (a PDF keeps them as text); a drawing with a sheet is drawn on
its paper, with its frame and title block, a PDF on a page of that size.
A DXF (R2000) holds each connector as light polylines broken at its gaps on the layer
it came from or on CONNECTORS, lines on LINES and other objects on OTHER unless they
came with a layer, in the drawing's units; it converts back with the same geometry.
With --style arc or square each hop is a light polyline of its own on its connector's
layer (half circles as bulges, the rectangle as vertices), which converts back as wire.
Nothing is left of an output that could not be written whole.)";

// Adds the verb that writes pictures and DXF files. Besides setting the verb, its callback settles
// the format, so that later code finds one of the four names in exported.format whether or not
// --format was typed.
void AddExport(CLI::App& program, CommandLine& line) {
    ExportOptions& exported = line.exported;
    CLI::App* verb = program.add_subcommand(
        "export", "Write a drawing as an SVG, PDF or PNG picture, or as a DXF.");
    // Runs after all options are read, so the output and a typed --format are already in place. An
    // error thrown here is a CLI11 parse error like any other, and ParseCommandLine turns it into
    // a UsageError.
    verb->callback([&line] {
        line.verb = Verb::Export;
        if (line.exported.format.empty()) {
            // The last dot counts: "sheet.v2.PDF" gives "PDF" and, in lower case, "pdf". A name
            // without a dot, such as "-" for standard output, gives an empty format and is refused
            // below, which is why standard output needs --format.
            const auto dot = line.exported.output.rfind('.');
            line.exported.format =
                dot == std::string::npos ? "" : line.exported.output.substr(dot + 1);
            // The character is taken as unsigned because std::tolower is undefined for negative
            // values, which the bytes of a non-ASCII file name would be where char is signed.
            std::transform(line.exported.format.begin(), line.exported.format.end(),
                           line.exported.format.begin(),
                           [](unsigned char c) { return std::tolower(c); });
        }
        // A format taken from the extension has not passed the check on --format, so it is checked
        // here against the same four names. A new format has to be added to both lists and to the
        // message below.
        const std::string formats[] = {"svg", "pdf", "png", "dxf"};
        if (std::find(std::begin(formats), std::end(formats), line.exported.format) ==
            std::end(formats)) {
            throw CLI::ValidationError(
                "OUT", "\"" + line.exported.output +
                           "\" ends in none of .svg, .pdf, .png or .dxf: give --format");
        }
    });
    verb->footer(kExportHelp);
    AddDrawingArgument(*verb, exported.drawing)->required();
    AddDxfOptions(verb, exported.dxf);
    // Required, so the callback above has a name to take the extension from whenever it runs.
    verb->add_option("OUT", exported.output, "the file to write")->type_name("")->required();
    verb->add_option("--format", exported.format, "svg, pdf, png or dxf")
        ->type_name("F")
        ->check(CLI::IsMember({"svg", "pdf", "png", "dxf"}));
    // The word is replaced by the value of its GapStyle before it is stored, and other words are
    // refused. Case does not matter here, so "Arc" works, while --format and --theme want the
    // exact spelling.
    verb->add_option("--style", exported.picture.style, "how crossed gaps look (default: gap)")
        ->type_name("S")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, GapStyle>{
                {"gap", GapStyle::Gap}, {"arc", GapStyle::Arc}, {"square", GapStyle::Square}},
            CLI::ignore_case));
    // One word stands for a pair of directions, since the side depends on how the connector runs:
    // "down" means down for the more horizontal connectors and right for the more vertical ones.
    verb->add_option("--hop-side", exported.picture.hopSide,
                     "where hops bulge: up (up or left, the default) or down (down or right)")
        ->type_name("up|down")
        ->transform(
            CLI::CheckedTransformer(std::map<std::string, HopSide>{{"up", HopSide::UpOrLeft},
                                                                   {"down", HopSide::DownOrRight}},
                                    CLI::ignore_case));
    verb->add_flag("--labels", exported.picture.labels, "write each connector's id beside it")
        ->disable_flag_override();
    // The result of ThemeNamed is used without a test. That relies on the check below, which runs
    // first and lets only the three listed names through, so a name added to that list must be one
    // ThemeNamed knows.
    verb->add_option_function<std::string>(
            "--theme",
            [&exported](const std::string& name) { exported.picture.theme = *ThemeNamed(name); },
            "colours: screen (the default), kicad (close to KiCad's schematic colours) or print "
            "(black on white)")
        ->type_name("T")
        ->check(CLI::IsMember({"screen", "kicad", "print"}));
    // The lower bound keeps out zero and negative widths, and the 1 at the start of --dpi's range
    // does the same for the resolution.
    verb->add_option("--stroke", exported.picture.strokeMillimetres,
                     "connector width in millimetres (default: 0.25)")
        ->type_name("MM")
        ->check(CLI::Range(0.001, 100.0));
    verb->add_option("--dpi", exported.picture.dpi, "resolution of a PNG (default: 300)")
        ->type_name("N")
        ->check(CLI::Range(1.0, 10000.0));
    verb->add_option("--db", exported.database,
                     "draw the gaps recorded there for the drawing instead of the file's")
        ->type_name("URL")
        ->check(KeepsWhatIsRecorded());
}

// Printed below the options of "history --help". The time formats it gives for --since are those
// accepted through IsoTime.
const char* const kHistoryHelp =
    R"(Every recording of a connector's gaps, by anyone, is a revision: its author (the
--user of the program that recorded it, else its login name), its time (UTC, ISO
8601; the server's clock on PostgreSQL, the recording program's on SQLite), and the
gaps before and after. Revisions are listed in the order they were committed, each
numbered by the drawing's change count. Records made before the database kept its
history are its first revisions, of no known author or time.
--since takes an ISO 8601 date or time (2027-01-03, 2027-01-03T14:00, with Z or an
offset; UTC when it has none).)";

// A time as the history writes it, from any ISO 8601 date or time.
CLI::Validator IsoTime() {
    // The validator takes the text by reference so that it can replace it. That works only when it
    // is attached with transform, as --since does: attached with check, CLI11 would test a copy
    // and drop the new text.
    return CLI::Validator(
        [](std::string& text) {
            const std::optional<std::string> normalised = NormalisedIsoTime(text);
            if (!normalised) {
                return "\"" + text + "\" is no ISO 8601 date or time (2027-01-03T14:00Z)";
            }
            // From here on the option holds the normalised form, so later code need not deal with
            // missing zones or other offsets. This has to happen before the empty answer below,
            // which tells CLI11 that the value is accepted.
            text = *normalised;
            return std::string();
        },
        "");
}

// Adds the verb that lists revisions. Its filters, --connector and --since, can be given together
// or left out.
void AddHistory(CLI::App& program, CommandLine& line) {
    HistoryArguments& history = line.history;
    CLI::App* verb =
        program.add_subcommand("history", "List who changed a drawing's gaps, when, and how.");
    verb->callback([&line] { line.verb = Verb::History; });
    verb->footer(kHistoryHelp);
    AddDrawingArgument(*verb, history.drawing)->required();
    verb->add_option("--db", history.database, "where connectors are recorded")->type_name("URL");
    verb->add_option("--connector", history.connector, "only this connector's revisions")
        ->type_name("ID");
    verb->add_option("--since", history.since, "only revisions from this time on")
        ->type_name("TIME")
        ->transform(IsoTime());
    verb->add_flag("--json", history.json, "print the revisions as JSON")->disable_flag_override();
}

// Adds the verb that brings back old gaps. It names one connector and one revision, both required,
// so a restore cannot cover a whole drawing by leaving something out.
void AddRestore(CLI::App& program, CommandLine& line) {
    RestoreArguments& restore = line.restore;
    CLI::App* verb = program.add_subcommand(
        "restore", "Record a connector's gaps of an old revision again, as a new revision.");
    verb->callback([&line] { line.verb = Verb::Restore; });
    verb->footer(R"(The connector's gaps of --revision (see morvane-host history) are recorded
as its newest revision. With --expect-revision, only if the connector is still at
that revision: if someone recorded it since, nothing is written (exit status 3).)");
    AddDrawingArgument(*verb, restore.drawing)->required();
    verb->add_option("--connector", restore.connector, "the connector")
        ->type_name("ID")
        ->required();
    verb->add_option("--revision", restore.revision, "the revision whose gaps come back")
        ->type_name("N")
        ->required()
        ->check(CLI::PositiveNumber);
    // The two revisions play different parts: with "--revision 3 --expect-revision 7" the gaps of
    // revision 3 come back only while the connector is still at revision 7. Zero is accepted here,
    // whereas --revision starts at 1.
    verb->add_option("--expect-revision", restore.expectRevision,
                     "refuse if the connector is no longer at this revision")
        ->type_name("R")
        ->check(CLI::NonNegativeNumber);
    verb->add_option("--db", restore.database, "where connectors are recorded")
        ->type_name("URL")
        ->check(KeepsWhatIsRecorded());
    AddUser(verb, restore.user);
}

// Adds the verb that follows a drawing's changes until it is stopped. The output promised in its
// footer is that of history, so a change to how history prints a revision also concerns this text.
void AddWatch(CLI::App& program, CommandLine& line) {
    WatchArguments& watch = line.watch;
    CLI::App* verb = program.add_subcommand(
        "watch", "Print each change of a drawing's gaps as it is recorded, until stopped.");
    verb->callback([&line] { line.verb = Verb::Watch; });
    verb->footer(R"(One line a revision, as morvane-host history prints it (--json: one JSON
object a line), within a second of its recording: PostgreSQL tells every listener
when a recording is committed; an SQLite file is looked at four times a second. A
database that goes away is said so on standard error once, and what was recorded
meanwhile is printed when it is back. Stop it with Ctrl+C.)");
    AddDrawingArgument(*verb, watch.drawing)->required();
    verb->add_option("--db", watch.database, "where connectors are recorded")->type_name("URL");
    verb->add_flag("--json", watch.json, "one JSON object a change")->disable_flag_override();
}

// The verb that was given, for the hint after a usage error.
std::string CommandOf(CLI::App& program) {
    // Without a filter, CLI11 answers only the subcommands met while parsing, and a verb counts as
    // met even when one of its options then fails. So an error inside gap-all gives "morvane-host
    // gap-all", and one before any verb gives the bare program name.
    const auto verbs = program.get_subcommands();
    // The inner parentheses are needed: they make a std::string first, since two character
    // pointers cannot be added.
    return verbs.empty() ? std::string(kProgram) : kProgram + (" " + verbs.front()->get_name());
}

// A file written to standard output can only be one of them.
void CheckOneStandardOutput(const CommandLine& line, CLI::App& program) {
    // Only run can write two files in one go, so only its trace and its SVG are compared. An
    // output that was not given is an empty optional, which is not equal to "-", so the count
    // reaches 2 only when both were sent to standard output.
    const std::optional<std::string>* outputs[] = {&line.run.trace, &line.run.svg};
    if (std::count_if(std::begin(outputs), std::end(outputs),
                      [](const auto* output) { return *output == "-"; }) > 1) {
        throw UsageError("only one output can go to standard output (-)", CommandOf(program));
    }
}

}  // namespace

// Builds the second line of a usage message. For a mistake in gap-all it reads: Try 'morvane-host
// gap-all --help' for more information.
std::string UsageError::Hint() const {
    return "Try '" + m_command + " --help' for more information.";
}

// Expects the arguments without the program's name, since the first one is taken for the verb.
// Returns either a checked command line or one with printed set; throws UsageError for anything
// that cannot be used.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // Declared before the parser, so it is destroyed after it: the parser's options and callbacks
    // refer to its fields.
    CommandLine line;
    CLI::App program("Runs the Morvane gapping command on drawings.", kProgram);
    // The space and MORVANE_VERSION are joined by the compiler, so the macro has to be a string
    // literal.
    program.set_version_flag("--version", std::string(kProgram) + " " MORVANE_VERSION);
    // Asks for exactly one verb in each run.
    program.require_subcommand(1);
    program.get_formatter()->column_width(26);
    AddRun(program, line);
    AddGapAll(program, line);
    AddTidy(program, line);
    AddFlip(program, line);
    AddRefresh(program, line);
    AddConvert(program, line);
    AddExport(program, line);
    AddHistory(program, line);
    AddRestore(program, line);
    AddWatch(program, line);
    // With a filter, CLI11 goes through all subcommands added so far and not just those met in
    // parsing. The loop therefore has to follow the last Add call, or a verb added later would
    // lack the input limit.
    for (CLI::App* verb : program.get_subcommands([](CLI::App*) { return true; })) {
        AddInputLimit(*verb, line.maxSize);
    }

    // Answered here to give a plain message, and needed before the next test, because front() on
    // an empty vector is undefined.
    if (arguments.empty()) {
        throw UsageError("no command given", kProgram);
    }
    // Catches a mistyped verb before parsing, so that the message can list the verbs there are:
    // "gapall" is answered with run, gap-all, tidy and so on, in the order they were added.
    // Anything starting with a dash goes on to the parser, which lets --help and --version
    // through.
    if (!arguments.front().starts_with("-")) {
        const auto verbs = program.get_subcommands([](CLI::App*) { return true; });
        if (std::none_of(verbs.begin(), verbs.end(),
                         [&](CLI::App* verb) { return verb->check_name(arguments.front()); })) {
            std::string names;
            for (CLI::App* verb : verbs) {
                names += (names.empty() ? "" : ", ") + verb->get_name();
            }
            throw UsageError("unknown command \"" + arguments.front() + "\" (" + names + ")",
                             kProgram);
        }
    }
    try {
        line.printed = ParseOrPrinted(program, arguments);
    } catch (const CLI::ParseError& error) {
        // The parser still knows which verb it had reached, so the hint can point to that verb's
        // help and not just the program's.
        throw UsageError(error.what(), CommandOf(program));
    }
    // There is only text to print, so the checks below are skipped: a command that asked for text
    // may lack arguments that a real run needs. Callers should look at printed first, as the verb
    // may not have been set.
    if (line.printed) {
        return line;
    }
    CheckOneStandardOutput(line, program);
    // Makes OUT required for convert except when folios are only listed: "convert a.dxf" is
    // refused, while "convert p.qet --list-folios" passes.
    if (line.verb == Verb::Convert && line.convert.output.empty() && !line.convert.listFolios) {
        throw UsageError("OUT is required", CommandOf(program));
    }
    // The reverse case: an OUT beside --list-folios would be ignored without a word, so it is
    // refused and the user learns that no file is written.
    if (line.verb == Verb::Convert && line.convert.listFolios && !line.convert.output.empty()) {
        throw UsageError("--list-folios writes no file: OUT is not wanted", CommandOf(program));
    }
    return line;
}

}  // namespace morvane::host
