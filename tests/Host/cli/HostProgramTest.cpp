/*
 * Runs the host program by its command line and judges it by what it leaves behind: exit status,
 * standard output and error, the trace, the SVG and the gap database. The fixture puts a session
 * script in a temporary folder, has RunHost run the program, then reads the trace back as one JSON
 * value a line, so a run must come before its trace is read. Expected statuses are 0 for a session
 * without errors, 1 when an event or the SVG fails, 2 for a refused command line or input and 3
 * when the database misses a record. The refusal tests also compare the input files byte by byte
 * before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"
#include "export/SvgElements.h"
#include "records/TestDatabase.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::ReadFile;

using nlohmann::json;

using testing::Outcome;

// GoogleTest makes a new fixture for each test, so no test sees another's folder. Two sessions
// within one test do share it: the second replaces the script, the trace and the SVG but finds the
// first one's database.
class HostProgram : public ::testing::Test {
  protected:
    Outcome Run(const std::vector<std::string>& arguments) {
        return testing::RunHost(arguments, m_folder);
    }

    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the program is started. Binary mode keeps every line end as written. A second call with the
    // same name replaces the file. The path comes back ready to be used as an argument.
    std::string Script(const std::string& name, const std::string& text) {
        const auto file = m_folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // Element i is line i + 1 of the trace, so trace[2] belongs to the third event. A line that is
    // not whole JSON, an empty one included, makes parse throw, and that fails the test.
    std::vector<json> Trace() {
        std::vector<json> lines;
        std::istringstream text(ReadFile(m_folder / "trace.jsonl"));
        for (std::string line; std::getline(text, line);) {
            lines.push_back(json::parse(line));
        }
        return lines;
    }

    // Plays `script` on `drawing` with the trace and the SVG under the fixed names that the tests
    // read afterwards. Whatever is in `more` comes last on the command line.
    Outcome RunSession(const std::string& script, const std::string& drawing = kCrossings,
                       const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments{"run",      drawing,
                                           "--script", Script("s.jsonl", script),
                                           "--trace",  (m_folder / "trace.jsonl").string(),
                                           "--svg",    (m_folder / "out.svg").string()};
        // The test's own database is added only when the caller names none, so that the option is
        // not given twice. Just the separate word "--db" is recognised; a caller writing
        // "--db=..." would get both.
        if (std::find(more.begin(), more.end(), "--db") == more.end()) {
            arguments.insert(arguments.end(), {"--db", Database()});
        }
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }

    std::string Database() const { return (m_folder / "gaps.sqlite").string(); }
    // Records are looked up under the drawing's canonical path, so tests must ask with the same
    // spelling. The file has to exist, since std::filesystem::canonical throws otherwise.
    static std::string Canonical(const std::string& file) {
        return std::filesystem::canonical(file).string();
    }

    // Reads each gap as an array of four numbers, taken in the order of Gap's fields. A connector
    // the trace does not list reads as null, and null has no elements, so the result is then empty
    // and a comparison with real gaps fails.
    static Gaps GapsOf(const json& gaps) {
        Gaps result;
        for (const json& gap : gaps) {
            result.push_back(Gap{gap[0].get<double>(), gap[1].get<double>(), gap[2].get<double>(),
                                 gap[3].get<double>()});
        }
        return result;
    }

    testing::TempFolder m_folder;
};

// Nothing here ends the command, so the program has to do it: a trace of this script has three
// lines for the events and a fourth for the added "terminate".
const std::string kBindAndGap =
    "{\"do\": \"start\"}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n";

// The click with button 2 lets the connector go and ends the command, so the trace has exactly
// these five lines. Index 3 is the click that makes the gap and index 4 the one that records it.
const std::string kBindGapAndLetGo =
    "{\"do\": \"start\"}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
    "{\"do\": \"move\", \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 2, \"x\": 0.1, \"y\": 0.1008}\n";

TEST_F(HostProgram, ASessionBindsGapsAndRecordsAndTheTraceAgreesWithTheDatabase) {
    Outcome outcome = RunSession(kBindGapAndLetGo);
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    auto trace = Trace();
    // Checked with ASSERT because the indexes below rely on it. A sixth line would mean the
    // program had ended a command that was already over.
    ASSERT_EQ(trace.size(), 5u) << outcome.err;
    EXPECT_EQ(trace[0]["n"], 1);
    EXPECT_EQ(trace[0]["do"], "start");
    EXPECT_TRUE(trace[0]["bound"].is_null());
    EXPECT_EQ(trace[1]["bound"], "W1");
    EXPECT_TRUE(trace[0]["gaps"].empty());
    // Binding alone adds W1 with an empty list, where the line before had no connector at all. The
    // two states differ, and the whole object is compared to tell them apart.
    EXPECT_EQ(trace[1]["gaps"], json::parse(R"({"W1": []})"))
        << "binding makes the connector a store through the sheet";
    EXPECT_FALSE(trace[1]["prompt"].get<std::string>().empty());
    EXPECT_GE(trace[2]["refreshes"], 1) << "a move redraws the preview";
    EXPECT_FALSE(trace[2]["display"].empty());
    EXPECT_GT(trace[2]["us"].get<double>(), 0.0);

    const Gaps placed = GapsOf(trace[3]["gaps"]["W1"]);
    ASSERT_EQ(placed.size(), 1u) << trace[3].dump();
    // The click was at x = 0.1, and a gap 0.006 long around it runs from 0.097 to 0.103, whose
    // middle is (0.097 + 0.103) / 2 = 0.1. The length is taken without its sign because the ends
    // may come in either order.
    EXPECT_NEAR((placed[0].x1 + placed[0].x2) / 2, 0.1, 1e-12) << "the gap sits on the crossing";
    EXPECT_NEAR(std::abs(placed[0].x2 - placed[0].x1), 0.006, 1e-12);
    EXPECT_TRUE(trace[3]["records"].empty()) << "gaps are recorded when the connector is let go";

    const json& last = trace[4];
    EXPECT_TRUE(last["ended"].get<bool>());
    EXPECT_TRUE(last["bound"].is_null());
    ASSERT_EQ(last["records"].size(), 1u);
    EXPECT_EQ(last["records"][0]["connector"], "W1");
    // Compared exactly, not within a tolerance: what is recorded has to be the very numbers shown
    // one event earlier, so the trace must write enough digits to give each double back.
    EXPECT_EQ(GapsOf(last["records"][0]["gaps"]), placed);
    EXPECT_TRUE(last["errors"].empty()) << last.dump();

    // The test opens the database itself, after the program has exited, so this proves the record
    // reached the file. The whole map is compared, and a record for any other connector would fail
    // it too.
    auto stored = GapDatabase(Database()).Recorded(Canonical(kCrossings));
    EXPECT_EQ(stored, (std::map<std::string, Gaps>{{"W1", placed}}));
    std::string svg = ReadFile(m_folder / "out.svg");
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
}

TEST_F(HostProgram, ReopeningTheDrawingWithTheSameDatabaseShowsTheRecordedGaps) {
    ASSERT_EQ(RunSession(kBindGapAndLetGo).status, 0);
    // Must be read before the second session, which writes its trace to the same path.
    const Gaps recorded = GapsOf(Trace()[4]["records"][0]["gaps"]);

    // This session never clicks, so gaps shown on its first line can come only from the database.
    Outcome again = RunSession("{\"do\": \"start\"}\n{\"do\": \"terminate\"}\n");

    ASSERT_EQ(again.status, 0) << again.err;
    auto trace = Trace();
    // The script ends the command itself, and no second "terminate" is added after it.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(GapsOf(trace[0]["gaps"]["W1"]), recorded);
    EXPECT_TRUE(trace[1]["ended"].get<bool>());
}

TEST_F(HostProgram, ACommandLeftRunningIsEndedAndItsConnectorRecorded) {
    // Four events and no button 2, so the command is still running when the script runs out. The
    // fifth trace line is the program's own, numbered on from the last event as n = 5.
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"move\", \"x\": 0.05, \"y\": 0.1008}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.05, \"y\": 0.1008}\n",
        kCrossings, {"--preview"});

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto trace = Trace();
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[4]["n"], 5);
    EXPECT_EQ(trace[4]["do"], "terminate");
    EXPECT_TRUE(trace[4]["ended"].get<bool>());
    ASSERT_EQ(trace[4]["records"].size(), 1u);
    // Ending the command this way must record the same gaps that the last click left, just as
    // letting go with button 2 does.
    EXPECT_EQ(GapsOf(trace[4]["records"][0]["gaps"]), GapsOf(trace[3]["gaps"]["W1"]));
    const auto svg = testing::SvgElements(ReadFile(m_folder / "out.svg"));
    // The picture is looked for in the SVG as an element of its own, because the last events were
    // pointer events and the cursor was still shown when the command was ended.
    EXPECT_TRUE(std::any_of(svg.begin(), svg.end(), [](const testing::SvgElement& element) {
        return element.tag == "image";
    })) << "the SVG shows the cursor picture the user saw last";
    EXPECT_GE(testing::CountOf(svg, "circle", testing::kPreviewStroke), 1u)
        << "and the preview circle";
}

// An ended command that still got the pointer would report its emptied references.
TEST_F(HostProgram, AnEndedCommandGetsNoMorePointerEvents) {
    // The third event ends the command without a gap having been made. The two pointer events
    // after it are still played and traced, which gives five lines, but must not reach the
    // command.
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"click\", \"button\": 2, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"move\", \"x\": 0.05, \"y\": 0.1008}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.05, \"y\": 0.1008}\n");

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto trace = Trace();
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_TRUE(trace[2]["ended"].get<bool>());
    for (const json& line : trace) {
        EXPECT_TRUE(line["errors"].empty()) << line.dump();
    }
    // A move under a running command redraws its preview, so an empty display shows that this one
    // was not passed on.
    EXPECT_TRUE(trace[3]["display"].empty());
    // The prompt after the end is a single space, not an empty string.
    EXPECT_EQ(trace[4]["prompt"], " ");
}

TEST_F(HostProgram, RecordsInAPostgresDatabaseGivenByItsUrl) {
    auto database = testing::TestDatabase::Make(testing::TestDatabase::Backend::Postgres);
    // Without a server the test is skipped, not failed, so the suite can still pass on a machine
    // that has none.
    if (!database) {
        GTEST_SKIP() << "MORVANE_TEST_POSTGRES_URL is not set: no PostgreSQL server to test "
                        "against (scripts/test starts one)";
    }
    // Because "--db" is among the extra arguments, RunSession leaves the SQLite file out and the
    // URL is the only database given.
    Outcome outcome = RunSession(kBindGapAndLetGo, kCrossings, {"--db", database->Url()});

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto trace = Trace();
    ASSERT_EQ(trace.size(), 5u);
    ASSERT_EQ(trace[4]["records"].size(), 1u) << trace[4].dump();
    // Read back through the same URL, and under the drawing's canonical path, as with a file
    // database.
    EXPECT_EQ(GapDatabase(database->Url()).Recorded(Canonical(kCrossings)),
              (std::map<std::string, Gaps>{{"W1", GapsOf(trace[4]["records"][0]["gaps"])}}));
}

TEST_F(HostProgram, ADatabaseThatIsAwayIsReportedAndWhatItMissesIsListedWithItsOwnExitCode) {
    // SQLite can create a missing file but not a missing folder, so this database cannot be
    // opened.
    const std::string away = (m_folder / "no folder" / "gaps.sqlite").string();
    Outcome outcome = Run({"run", kCrossings, "--script", Script("s.jsonl", kBindGapAndLetGo),
                           "--trace", (m_folder / "trace.jsonl").string(), "--db", away});

    // The session itself is played to its end. The status differs from the 1 of a failing event,
    // so a caller can tell that gaps are missing from the database.
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    auto trace = Trace();
    // Five events and then a "close" line, which appears here because a record was still held back
    // when the session was closed.
    ASSERT_EQ(trace.size(), 6u);
    ASSERT_EQ(trace[4]["errors"].size(), 1u) << trace[4].dump();
    EXPECT_EQ(trace[4]["errors"][0]["procedure"], "UpdateObject");
    // The line that lets the connector go lists no record, since none was stored. The error beside
    // it is the only sign of the attempt.
    EXPECT_TRUE(trace[4]["records"].empty());
    EXPECT_EQ(trace[4]["gaps"]["W1"].size(), 1u) << "the gap stays in its store";
    EXPECT_EQ(trace[5]["do"], "close") << "closing tries the held-back record once more";
    ASSERT_EQ(trace[5]["errors"].size(), 1u) << trace[5].dump();
    EXPECT_NE(trace[5]["errors"][0]["description"].get<std::string>().find(
                  "held back to be recorded again: W1"),
              std::string::npos);
    EXPECT_NE(outcome.err.find("UpdateObject: error "), std::string::npos) << outcome.err;
    // The line break is part of the text looked for, so the count must end the line: "with 1 gaps"
    // would not match.
    EXPECT_NE(outcome.err.find("not recorded: connector W1 with 1 gap\n"), std::string::npos)
        << outcome.err;
}

TEST_F(HostProgram, AFailingEventIsReportedWithItsLineAndTheSessionGoesOnAndRecords) {
    // The factor 1e-320 is a valid number above zero, so the script is accepted and the trouble
    // comes only when the event is played. It is subnormal, and its reciprocal, 1e320, is past the
    // largest double, about 1.8e308.
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"zoom\", \"factor\": 1e-320}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n");

    EXPECT_EQ(outcome.status, 1) << outcome.err;
    // The report gives the script's name, the line counted from 1 and the event. The zoom stands
    // on the third line, hence "s.jsonl:3".
    EXPECT_NE(outcome.err.find("s.jsonl:3: zoom: error "), std::string::npos) << outcome.err;
    auto trace = Trace();
    ASSERT_EQ(trace.size(), 5u);
    ASSERT_EQ(trace[2]["errors"].size(), 1u) << trace[2].dump();
    // Only the end is compared, as the script's path in front of it depends on the temporary
    // folder.
    EXPECT_TRUE(trace[2]["errors"][0]["procedure"].get<std::string>().ends_with("s.jsonl:3: zoom"))
        << trace[2].dump();
    EXPECT_EQ(trace[3]["gaps"]["W1"].size(), 1u) << "the session went on";
    EXPECT_EQ(trace[4]["do"], "terminate");
    ASSERT_EQ(trace[4]["records"].size(), 1u);
    // On a missing key the map's operator[] gives empty gaps, which cannot equal the one gap
    // checked above, so a lost record fails here.
    EXPECT_EQ(GapDatabase(Database()).Recorded(Canonical(kCrossings))["W1"],
              GapsOf(trace[3]["gaps"]["W1"]));
}

TEST_F(HostProgram, AnSvgThatCannotBeWrittenStillLetsTheCommandEndAndRecord) {
    // On Linux /dev/full can be opened but each write to it fails as if the disk were full. The
    // failure therefore shows up while the SVG is written and not when the arguments are checked.
    Outcome outcome =
        Run({"run", kCrossings, "--script", Script("s.jsonl", kBindAndGap), "--trace",
             (m_folder / "trace.jsonl").string(), "--svg", "/dev/full", "--db", Database()});

    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("/dev/full: cannot be written"), std::string::npos) << outcome.err;
    // Written in place: a file put where the device was would replace the device.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    auto trace = Trace();
    // Three events and the "terminate" added at the end: the failed SVG keeps neither the ending
    // nor the recording from happening.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[3]["do"], "terminate");
    EXPECT_EQ(GapDatabase(Database()).Recorded(Canonical(kCrossings))["W1"],
              GapsOf(trace[2]["gaps"]["W1"]));
}

// Each output that names an input (or another output), however it is spelt, is refused
// before anything is read, played or written.
TEST_F(HostProgram, AnOutputNamingAnInputIsRefusedAndNothingIsWritten) {
    const auto drawing = m_folder / "plant.json";
    // The tests that aim an output at the drawing use a copy, so a run that did write would spoil
    // only this folder and not the drawing other tests share.
    std::filesystem::copy_file(kCrossings, drawing);
    const std::string script = Script("s.jsonl", kBindAndGap);
    const auto database = m_folder / "gaps.sqlite";
    // Reading from a new database is enough to have its file made, even for a drawing it knows
    // nothing about. The file must exist here so that its bytes can be compared later.
    GapDatabase(database.string()).Read("/nothing");
    std::filesystem::create_symlink(drawing, m_folder / "link.json");
    // A hard link is a second name with a path of its own, so resolving paths does not lead from
    // one to the other. Only the identity of the file shows that they are the same.
    std::filesystem::create_hard_link(script, m_folder / "hard.jsonl");
    const std::string sideways = (m_folder.Path() / "." / "plant.json").string();
    const std::string trace = (m_folder / "trace.jsonl").string();

    // `outputs` is added to a run that is otherwise complete, so the outputs are the only reason
    // to refuse it. `message` is the part of the error text that tells which rule applied.
    const struct {
        const char* name;
        std::vector<std::string> outputs;
        const char* message;
    } cases[] = {
        {"trace is the drawing", {"--trace", drawing.string()}, "is the drawing"},
        {"svg is the drawing", {"--svg", drawing.string()}, "is the drawing"},
        {"svg is the drawing by a link",
         {"--svg", (m_folder / "link.json").string()},
         "is the drawing"},
        {"trace is the drawing by another path", {"--trace", sideways}, "is the drawing"},
        {"trace is the script", {"--trace", script}, "is the session script"},
        {"trace is the script by a hard link",
         {"--trace", (m_folder / "hard.jsonl").string()},
         "is the session script"},
        {"trace is the database", {"--trace", database.string()}, "is the gap database"},
        {"trace is the svg", {"--trace", trace, "--svg", trace}, "two outputs may not share"},
        {"svg in a missing folder",
         {"--svg", (m_folder / "none" / "out.svg").string()},
         "does not exist"},
        {"trace is a folder", {"--trace", m_folder.Path().string()}, "is a folder"},
    };
    // Taken after all the setup, so any later difference comes from one of the runs.
    const std::string drawingBefore = ReadFile(drawing);
    const std::string scriptBefore = ReadFile(script);
    const std::string databaseBefore = ReadFile(database);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<std::string> arguments{"run",  drawing.string(), "--script",
                                           script, "--db",           database.string()};
        arguments.insert(arguments.end(), each.outputs.begin(), each.outputs.end());
        Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(each.message), std::string::npos) << outcome.err;
        EXPECT_EQ(ReadFile(drawing), drawingBefore);
        EXPECT_EQ(ReadFile(script), scriptBefore);
        EXPECT_EQ(ReadFile(database), databaseBefore);
        // This path is never made during the setup. In the case where trace and SVG share it, its
        // absence shows that neither was written.
        EXPECT_FALSE(std::filesystem::exists(trace));
    }
}

// convert and export refuse the same way: an OUT naming what they read, however it is
// spelt, and even when it is not made yet.
TEST_F(HostProgram, ConvertAndExportRefuseAnOutNamingAnInputAndWriteNothing) {
    const auto schematic = m_folder / "interf_u.kicad_sch";
    std::filesystem::copy_file(MORVANE_DRAWINGS_DIR "/sources/interf_u.kicad_sch", schematic);
    const auto drawing = m_folder / "plant.json";
    std::filesystem::copy_file(kCrossings, drawing);
    const auto database = m_folder / "gaps.sqlite";
    GapDatabase(database.string()).Read("/nothing");
    // Never created, so there is no file whose identity could be compared: OUT and the database
    // have to be matched by their paths. The refusal must not make the file either.
    const auto unmade = m_folder / "new.sqlite";
    std::filesystem::create_symlink(schematic, m_folder / "link.kicad_sch");
    std::filesystem::create_hard_link(drawing, m_folder / "hard.svg");
    const std::string sideways = (m_folder.Path() / "." / "gaps.sqlite").string();

    // Each case is a whole command line, as the two verbs take different arguments. An OUT ending
    // in .json or .sqlite comes with --format, while hard.svg goes without.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"convert onto its input",
         {"convert", schematic.string(), schematic.string()},
         "is the file to convert"},
        {"convert onto its input by a link",
         {"convert", schematic.string(), (m_folder / "link.kicad_sch").string()},
         "is the file to convert"},
        {"convert into a missing folder",
         {"convert", schematic.string(), (m_folder / "none" / "out.json").string()},
         "does not exist"},
        {"export onto the drawing",
         {"export", drawing.string(), drawing.string(), "--format", "svg"},
         "is the drawing"},
        {"export onto the drawing by a hard link",
         {"export", drawing.string(), (m_folder / "hard.svg").string()},
         "is the drawing"},
        {"export onto the database",
         {"export", drawing.string(), database.string(), "--format", "svg", "--db",
          database.string()},
         "is the gap database"},
        {"export onto the database by another path",
         {"export", drawing.string(), sideways, "--format", "png", "--db", database.string()},
         "is the gap database"},
        {"export onto a database not made yet",
         {"export", drawing.string(), unmade.string(), "--format", "dxf", "--db", unmade.string()},
         "is the gap database"},
    };
    const std::string schematicBefore = ReadFile(schematic);
    const std::string drawingBefore = ReadFile(drawing);
    const std::string databaseBefore = ReadFile(database);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases run one after another on the same files, so the comparisons below would also
        // catch damage done by an earlier one.
        Outcome outcome = Run(each.arguments);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(each.message), std::string::npos) << outcome.err;
        EXPECT_EQ(ReadFile(schematic), schematicBefore);
        EXPECT_EQ(ReadFile(drawing), drawingBefore);
        EXPECT_EQ(ReadFile(database), databaseBefore);
        EXPECT_FALSE(std::filesystem::exists(unmade));
    }
}

// The database is its file however the URL spells it, and the journal files SQLite keeps
// beside it are inputs as much as the file, made yet or not.
TEST_F(HostProgram, AnOutputNamingTheDatabaseUnderAnyNameIsRefusedAndNothingIsWritten) {
    const auto drawing = m_folder / "plant.json";
    std::filesystem::copy_file(kCrossings, drawing);
    const std::string script = Script("s.jsonl", kBindAndGap);
    const std::string database = Database();
    GapDatabase(database).Read("/nothing");
    // A database whose name ends in .dxf can be given to export as OUT without --format, so the
    // case below is refused for the clash and not for an unknown picture format.
    const std::string dxfDatabase = (m_folder / "g.dxf").string();
    GapDatabase(dxfDatabase).Read("/nothing");
    std::filesystem::create_symlink(database, m_folder / "link.sqlite");
    const std::string unmade = (m_folder / "new.sqlite").string();
    std::string encoded = "file:" + database;
    // The last dot is the one in the file name, so ".../gaps.sqlite" becomes ".../gaps%2Esqlite".
    // The two match only once the percent code has been decoded.
    encoded.replace(encoded.rfind('.'), 1, "%2E");
    const std::vector<std::string> run{"run", drawing.string(), "--script", script};

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"file: URI", {"--db", "file:" + database, "--trace", database}, "is the gap database"},
        {"file:// URI", {"--db", "file://" + database, "--svg", database}, "is the gap database"},
        {"file://localhost URI with parameters",
         {"--db", "file://localhost" + database + "?cache=shared&mode=rwc", "--trace", database},
         "is the gap database"},
        {"percent-encoded URI", {"--db", encoded, "--trace", database}, "is the gap database"},
        {"its -wal file", {"--db", database, "--trace", database + "-wal"}, "-wal file"},
        {"its -shm file", {"--db", "file:" + database, "--trace", database + "-shm"}, "-shm file"},
        {"its -journal file", {"--db", database, "--svg", database + "-journal"}, "-journal file"},
        {"the -wal file of one not made yet", {"--db", unmade, "--trace", unmade + "-wal"}, "-wal"},
        {"the -wal file beside what a link leads to",
         {"--db", (m_folder / "link.sqlite").string(), "--trace", database + "-wal"},
         "-wal file"},
        {"in memory", {"--db", "file::memory:"}, "keeps nothing"},
        {"in memory by its mode", {"--db", "file:x.sqlite?mode=memory"}, "keeps nothing"},
        {"in memory by its file system", {"--db", "file:x.sqlite?vfs=memdb"}, "keeps nothing"},
        {"temporary", {"--db", "file:"}, "keeps nothing"},
    };
    // Other verbs are held to the same rules. They are listed apart, as whole command lines,
    // because the cases above are added to the start of a run.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } verbs[] = {
        {"gap-all saved over a URI's file",
         {"gap-all", drawing.string(), "--db", "file:" + database, "--save", database},
         "is the gap database"},
        {"tidy saved over the -wal file",
         {"tidy", drawing.string(), "--db", database, "--save", database + "-wal"},
         "-wal file"},
        {"gap-all in memory",
         {"gap-all", drawing.string(), "--db", "file::memory:"},
         "keeps nothing"},
        {"export over a URI's file",
         {"export", drawing.string(), dxfDatabase, "--db", "file:" + dxfDatabase},
         "is the gap database"},
        {"export over the -shm file",
         {"export", drawing.string(), database + "-shm", "--format", "svg", "--db", database},
         "-shm file"},
    };
    const std::string drawingBefore = ReadFile(drawing);
    const std::string scriptBefore = ReadFile(script);
    const std::string databaseBefore = ReadFile(database);
    const std::string dxfDatabaseBefore = ReadFile(dxfDatabase);
    // Shared by both loops and called after each run. It captures by reference, so it compares
    // with the contents taken just above.
    const auto unchanged = [&](const Outcome& outcome, const char* message) {
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(message), std::string::npos) << outcome.err;
        EXPECT_EQ(ReadFile(drawing), drawingBefore);
        EXPECT_EQ(ReadFile(script), scriptBefore);
        EXPECT_EQ(ReadFile(database), databaseBefore);
        EXPECT_EQ(ReadFile(dxfDatabase), dxfDatabaseBefore);
        // No journal file may be there afterwards, neither written as an output nor left by a
        // database that was opened.
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(std::filesystem::exists(database + companion)) << companion;
            EXPECT_FALSE(std::filesystem::exists(unmade + companion)) << companion;
        }
        EXPECT_FALSE(std::filesystem::exists(unmade));
        // The name inside the two x.sqlite URIs, which must not turn into a real file.
        EXPECT_FALSE(std::filesystem::exists(m_folder / "x.sqlite"));
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A copy, since each case adds its own arguments to the common start.
        std::vector<std::string> arguments = run;
        arguments.insert(arguments.end(), each.arguments.begin(), each.arguments.end());
        unchanged(Run(arguments), each.message);
    }
    for (const auto& each : verbs) {
        SCOPED_TRACE(each.name);
        unchanged(Run(each.arguments), each.message);
    }
}

TEST_F(HostProgram, ADrawingSavedOverTheDatabaseIsRefusedAndTheDatabaseKept) {
    GapDatabase(Database()).Read("/nothing");
    const std::string before = ReadFile(Database());

    Outcome outcome = Run({"tidy", kCrossings, "--db", Database(), "--save", Database()});

    EXPECT_EQ(outcome.status, 2) << outcome.err;
    // The message has to name the option and the path as it was given, followed by the reason.
    EXPECT_NE(outcome.err.find("--save " + Database() + " is the gap database"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(ReadFile(Database()), before);
}

TEST_F(HostProgram, AScriptLineThatCannotBeReadIsRefusedBeforeAnythingRuns) {
    // The first two lines are valid and only the third lacks its "y". With no trace and no
    // database made, the script must have been read to its end before the first event was played.
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"click\", \"button\": 2, \"x\": 0.03}\n");

    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("s.jsonl:3: \"y\" is missing"), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "trace.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gaps.sqlite"));
}

TEST_F(HostProgram, AScriptNamingAnObjectTheDrawingLacksIsRefusedWithItsLine) {
    // The line is well formed, so the mistake shows only when "W99" is looked up among the
    // drawing's objects. That has to happen before playing starts, or the "start" event would have
    // left a trace.
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0, \"y\": 0, \"pick\": \"W99\"}\n");

    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("s.jsonl:2: the drawing has no object \"W99\""), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "trace.jsonl"));
}

TEST_F(HostProgram, ARefusedDrawingIsNamedAndNothingRuns) {
    // A connector with a single point has no length to put a gap in. The message must lead to the
    // fault step by step: file, object, its index and the field.
    const auto drawing = m_folder / "bad.json";
    std::ofstream(drawing) << R"({"format": "morvane-drawing", "version": 1, "units": "m",
        "objects": [{"id": "W1", "kind": "connector", "points": [[0, 0]]}]})";

    Outcome outcome = RunSession("{\"do\": \"start\"}\n", drawing.string());

    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("bad.json: object \"W1\" (objects[0]): field \"points\""),
              std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "trace.jsonl"));
}

TEST_F(HostProgram, AnInputThatCannotBeUsedIsRefusedNamingItAndNothingIsWritten) {
    const std::string folder = (m_folder / "a folder").string();
    std::filesystem::create_directory(folder);
    // Both coordinates are finite doubles, yet the distance between them, 2e308, overflows to
    // infinity. The point is refused for its own distance from the origin, before any length is
    // worked out.
    const std::string far = (m_folder / "far.json").string();
    std::ofstream(far) << R"({"format": "morvane-drawing", "version": 1, "units": "m",
        "objects": [{"id": "W1", "kind": "connector", "points": [[-1e308, 0], [1e308, 0]]}]})";
    const std::string script = Script("s.jsonl", kBindGapAndLetGo);
    const std::string trace = (m_folder / "trace.jsonl").string();
    // The second member is the text looked for in the error and also names the case when it fails.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"run", folder, "--script", script}, folder + ": is a folder, not a drawing"},
        {{"run", kCrossings, "--script", folder}, folder + ": is a folder, not a session script"},
        {{"run", far, "--script", script},
         "far.json: object \"W1\" (objects[0]): field \"points[0]\": lies -1e+308 m from the "
         "origin"},
        {{"run", kCrossings, "--script", script, "--db", ":memory:"}, "keeps nothing"},
    };
    for (const auto& [arguments, says] : cases) {
        SCOPED_TRACE(says);
        std::vector<std::string> all = arguments;
        all.insert(all.end(), {"--trace", trace, "--svg", (m_folder / "out.svg").string()});
        // The ":memory:" case brings its own database, and the others get the usual one, so that
        // the check below also proves it was not created.
        if (std::find(all.begin(), all.end(), "--db") == all.end()) {
            all.insert(all.end(), {"--db", Database()});
        }
        const Outcome outcome = Run(all);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(says), std::string::npos) << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(trace));
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.svg"));
        EXPECT_FALSE(std::filesystem::exists(Database()));
    }
}

TEST_F(HostProgram, ATraceGivenAsDashGoesToStandardOutput) {
    // Options are joined to their values with "=" here, the other spelling the command line takes.
    // No SVG is asked for, and the session runs without one.
    Outcome outcome = Run({"run", kCrossings, "--script=" + Script("s.jsonl", kBindGapAndLetGo),
                           "--trace=-", "--db=" + Database()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    std::istringstream text(outcome.out);
    std::vector<json> lines;
    // Every line of standard output is parsed, so anything printed there besides the trace would
    // make parse throw.
    for (std::string line; std::getline(text, line);) {
        lines.push_back(json::parse(line));
    }
    ASSERT_EQ(lines.size(), 5u) << outcome.out;
    EXPECT_EQ(lines[3]["gaps"]["W1"].size(), 1u) << lines[3].dump();
    EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST_F(HostProgram, HelpAndBadArguments) {
    Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: morvane-host"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    Outcome bad = Run({"run", kCrossings});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    // Compared whole, so nothing else may be printed. The hint names the verb's own help, as the
    // verb was understood before the missing option was noticed.
    EXPECT_EQ(bad.err,
              "morvane-host: --script is required\n"
              "Try 'morvane-host run --help' for more information.\n");
}

}  // namespace
}  // namespace morvane::host
