/*
 * Runs the morvane-host program as a child process and checks what it leaves behind: exit status,
 * output streams, a JSON trace, an SVG and a gap database. A test writes a script of one JSON
 * event per line, RunSession hands it to the "run" verb with output paths in the fixture's folder,
 * and Trace reads the answers back. Script lines and trace lines match by position, so trace[3] is
 * the state after the fourth event. The database file outlives a session but not a test, so two
 * sessions in one test share their records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Host/GapDatabase.h"
#include "HostProgramRun.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::ReadFile;

using nlohmann::json;

using testing::Outcome;

// GoogleTest builds a new fixture for each test, so m_folder starts empty. Sessions within one
// test reuse the same file names there, and a later trace takes the place of an earlier one.
class HostProgram : public ::testing::Test {
  protected:
    Outcome Run(const std::vector<std::string>& arguments) {
        return testing::RunHost(arguments, m_folder);
    }

    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the host opens the returned path. Binary mode keeps the line ends as
    // written.
    std::string Script(const std::string& name, const std::string& text) {
        const auto file = m_folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // Parses the trace one line at a time. A line that is not complete JSON makes json::parse
    // throw, which fails the test, so this also checks the format. Call it after a run that was
    // given this trace path.
    std::vector<json> Trace() {
        std::vector<json> lines;
        std::istringstream text(ReadFile(m_folder / "trace.jsonl"));
        for (std::string line; std::getline(text, line);) {
            lines.push_back(json::parse(line));
        }
        return lines;
    }

    // The script, trace and SVG go to fixed names in the folder, and `more` is appended last. Pass
    // a database in `more` as two words, "--db" and its value: only an element equal to "--db"
    // keeps the default database from being added.
    Outcome RunSession(const std::string& script, const std::string& drawing = kCrossings,
                       const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments{"run",      drawing,
                                           "--script", Script("s.jsonl", script),
                                           "--trace",  (m_folder / "trace.jsonl").string(),
                                           "--svg",    (m_folder / "out.svg").string()};
        if (std::find(more.begin(), more.end(), "--db") == more.end()) {
            arguments.insert(arguments.end(), {"--db", Database()});
        }
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }

    std::string Database() const { return (m_folder / "gaps.sqlite").string(); }
    // Gaps are recorded under the drawing's canonical path, so a lookup must resolve links and
    // dots in the same way. std::filesystem::canonical throws if the file does not exist.
    static std::string Canonical(const std::string& file) {
        return std::filesystem::canonical(file).string();
    }

    // Turns the trace's arrays of four numbers into Gap values, so they can be compared directly
    // with what GapDatabase returns. An empty array gives empty Gaps; a gap with fewer than four
    // numbers breaks the precondition of the indexing.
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

// The first click is 0.0005 off W1 and binds it, the move and second click are at x = 0.1 where L1
// crosses, and button 2 lets W1 go. Tests rely on these positions: the gap shows up in trace[3]
// and its record in trace[4].
const std::string kBindGapAndLetGo =
    "{\"do\": \"start\"}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
    "{\"do\": \"move\", \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 2, \"x\": 0.1, \"y\": 0.1008}\n";

// Follows one gap from the click through the trace to the database, checking on the way that it is
// not recorded before the connector is let go.
TEST_F(HostProgram, ASessionBindsGapsAndRecordsAndTheTraceAgreesWithTheDatabase) {
    Outcome outcome = RunSession(kBindGapAndLetGo);
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    auto trace = Trace();
    // An ASSERT, because the lines below index up to trace[4] and must not run on a shorter trace.
    ASSERT_EQ(trace.size(), 5u) << outcome.err;
    EXPECT_EQ(trace[0]["n"], 1);
    EXPECT_EQ(trace[0]["do"], "start");
    EXPECT_TRUE(trace[0]["bound"].is_null());
    EXPECT_EQ(trace[1]["bound"], "W1");
    EXPECT_TRUE(trace[0]["gaps"].empty());
    EXPECT_EQ(trace[1]["gaps"], json::parse(R"({"W1": []})"))
        << "binding makes the connector a store through the sheet";
    EXPECT_FALSE(trace[1]["prompt"].get<std::string>().empty());
    EXPECT_GE(trace[2]["refreshes"], 1) << "a move redraws the preview";
    EXPECT_FALSE(trace[2]["display"].empty());
    EXPECT_GT(trace[2]["us"].get<double>(), 0.0);

    // The gap is 3 mm either side of the crossing at x = 0.1, so it runs from 0.097 to 0.103: the
    // mean of its ends is 0.1 and their distance 0.006. The abs allows the ends to come in either
    // order.
    const Gaps placed = GapsOf(trace[3]["gaps"]["W1"]);
    ASSERT_EQ(placed.size(), 1u) << trace[3].dump();
    EXPECT_NEAR((placed[0].x1 + placed[0].x2) / 2, 0.1, 1e-12) << "the gap sits on the crossing";
    EXPECT_NEAR(std::abs(placed[0].x2 - placed[0].x1), 0.006, 1e-12);
    EXPECT_TRUE(trace[3]["records"].empty()) << "gaps are recorded when the connector is let go";

    const json& last = trace[4];
    EXPECT_TRUE(last["ended"].get<bool>());
    EXPECT_TRUE(last["bound"].is_null());
    ASSERT_EQ(last["records"].size(), 1u);
    EXPECT_EQ(last["records"][0]["connector"], "W1");
    EXPECT_EQ(GapsOf(last["records"][0]["gaps"]), placed);
    EXPECT_TRUE(last["errors"].empty()) << last.dump();

    // The host has exited by now, so this reads what it left on disk. The comparison is exact: the
    // coordinates must survive both the JSON text and the database without rounding.
    auto stored = GapDatabase(Database()).Recorded(Canonical(kCrossings));
    EXPECT_EQ(stored, (std::map<std::string, Gaps>{{"W1", placed}}));
    std::string svg = ReadFile(m_folder / "out.svg");
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
}

// The second session clicks nothing and the drawing file is unchanged, so a gap present right
// after "start" can only come from the database.
TEST_F(HostProgram, ReopeningTheDrawingWithTheSameDatabaseShowsTheRecordedGaps) {
    ASSERT_EQ(RunSession(kBindGapAndLetGo).status, 0);
    // Has to be read before the second session, which writes its own trace to the same path.
    const Gaps recorded = GapsOf(Trace()[4]["records"][0]["gaps"]);

    Outcome again = RunSession("{\"do\": \"start\"}\n{\"do\": \"terminate\"}\n");

    ASSERT_EQ(again.status, 0) << again.err;
    auto trace = Trace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(GapsOf(trace[0]["gaps"]["W1"]), recorded);
    EXPECT_TRUE(trace[1]["ended"].get<bool>());
}

// The script stops after four events with W1 still bound and a new gap at x = 0.05, where W2
// crosses. The host adds a terminate of its own, which is why the trace has a fifth line numbered
// 5.
TEST_F(HostProgram, ACommandLeftRunningIsEndedAndItsConnectorRecorded) {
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
    // Ending by the host must record just what the last click left in the store, as letting go
    // with button 2 does.
    EXPECT_EQ(GapsOf(trace[4]["records"][0]["gaps"]), GapsOf(trace[3]["gaps"]["W1"]));
    const std::string svg = ReadFile(m_folder / "out.svg");
    EXPECT_NE(svg.find("<g data-picture=\"2\""), std::string::npos)
        << "the SVG shows the cursor picture the user saw last\n"
        << svg;
    EXPECT_NE(svg.find("<ellipse"), std::string::npos) << "and the preview circle";
}

// An ended command that still got the pointer would report its emptied references.
TEST_F(HostProgram, AnEndedCommandGetsNoMorePointerEvents) {
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"click\", \"button\": 2, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"move\", \"x\": 0.05, \"y\": 0.1008}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.05, \"y\": 0.1008}\n");

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto trace = Trace();
    // Events after the end still get a trace line each, so five script lines give five trace lines
    // although the command ended at the third.
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_TRUE(trace[2]["ended"].get<bool>());
    for (const json& line : trace) {
        EXPECT_TRUE(line["errors"].empty()) << line.dump();
    }
    // The move to W2's crossing would redraw the preview if the command still received it; an
    // empty display shows that it did not.
    EXPECT_TRUE(trace[3]["display"].empty());
    EXPECT_EQ(trace[4]["prompt"], " ");
}

// Repeats the basic session with the "--db" in `more` replacing the default file. Without a
// configured server Make gives nothing and the test is skipped, not failed.
TEST_F(HostProgram, RecordsInAPostgresDatabaseGivenByItsUrl) {
    auto database = testing::TestDatabase::Make(testing::TestDatabase::Backend::Postgres);
    if (!database) {
        GTEST_SKIP() << "MORVANE_TEST_POSTGRES_URL is not set: no PostgreSQL server to test "
                        "against (scripts/test starts one)";
    }
    Outcome outcome = RunSession(kBindGapAndLetGo, kCrossings, {"--db", database->Url()});

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto trace = Trace();
    ASSERT_EQ(trace.size(), 5u);
    ASSERT_EQ(trace[4]["records"].size(), 1u) << trace[4].dump();
    EXPECT_EQ(GapDatabase(database->Url()).Recorded(Canonical(kCrossings)),
              (std::map<std::string, Gaps>{{"W1", GapsOf(trace[4]["records"][0]["gaps"])}}));
}

TEST_F(HostProgram, ADatabaseThatIsAwayIsReportedOnStandardErrorAndTheRunGoesOn) {
    // The parent folder does not exist, and SQLite creates a missing file but not a missing
    // folder, so the database cannot be opened.
    const std::string away = (m_folder / "no folder" / "gaps.sqlite").string();
    Outcome outcome = Run({"run", kCrossings, "--script", Script("s.jsonl", kBindGapAndLetGo),
                           "--trace", (m_folder / "trace.jsonl").string(), "--db", away});

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto trace = Trace();
    ASSERT_EQ(trace.size(), 5u);
    // The failure belongs to the event that tried to record, the letting go in trace[4]. One
    // connector was bound, so there is one error and no record, while the exit status stays 0.
    ASSERT_EQ(trace[4]["errors"].size(), 1u) << trace[4].dump();
    EXPECT_EQ(trace[4]["errors"][0]["procedure"], "UpdateObject");
    EXPECT_TRUE(trace[4]["records"].empty());
    EXPECT_EQ(trace[4]["gaps"]["W1"].size(), 1u) << "the gap stays in its store";
    EXPECT_NE(outcome.err.find("UpdateObject: error "), std::string::npos) << outcome.err;
}

// The fault is on the third line, after two good ones, so the test shows that the whole script is
// read before its first event runs.
TEST_F(HostProgram, AScriptLineThatCannotBeReadIsRefusedBeforeAnythingRuns) {
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"click\", \"button\": 2, \"x\": 0.03}\n");

    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("s.jsonl:3: \"y\" is missing"), std::string::npos) << outcome.err;
    // Neither output exists: the refusal comes before the trace or the database is created.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "trace.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gaps.sqlite"));
}

// The line is well-formed JSON, and only a look at the loaded drawing shows that "W99" is not in
// it. This check too comes before the trace is created, and its message counts script lines from
// 1.
TEST_F(HostProgram, AScriptNamingAnObjectTheDrawingLacksIsRefusedWithItsLine) {
    Outcome outcome = RunSession(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0, \"y\": 0, \"pick\": \"W99\"}\n");

    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("s.jsonl:2: the drawing has no object \"W99\""), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "trace.jsonl"));
}

// W1 has a single point, which the loader refuses. The message has to lead the user to the spot:
// file, object id, index in "objects" and field.
TEST_F(HostProgram, ARefusedDrawingIsNamedAndNothingRuns) {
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

// Uses Run because RunSession would name a trace file. Options are joined to their values with "="
// here, the other form the program accepts.
TEST_F(HostProgram, ATraceGivenAsDashGoesToStandardOutput) {
    Outcome outcome = Run({"run", kCrossings, "--script=" + Script("s.jsonl", kBindGapAndLetGo),
                           "--trace=-", "--db=" + Database()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    std::istringstream text(outcome.out);
    std::vector<json> lines;
    for (std::string line; std::getline(text, line);) {
        // Each line of standard output must parse, so a stray message printed among the trace
        // lines would fail the test.
        lines.push_back(json::parse(line));
    }
    ASSERT_EQ(lines.size(), 5u) << outcome.out;
    EXPECT_EQ(lines[3]["gaps"]["W1"].size(), 1u) << lines[3].dump();
    // The child inherits this process's working directory, so a dash taken for a file name would
    // have left a file here.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST_F(HostProgram, HelpAndBadArguments) {
    Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: morvane-host"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    // A usage error ends with status 2 and writes to standard error alone. The text is compared
    // whole, so a change to the wording has to be made here too.
    Outcome bad = Run({"run", kCrossings});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err,
              "morvane-host: --script is required\n"
              "Try 'morvane-host run --help' for more information.\n");
}

}  // namespace
}  // namespace morvane::host
