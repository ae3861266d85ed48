/*
 * Checks the record of who changed which connector: listing it with history, going back with
 * restore and following it live with watch. The tests run on SQLite and on PostgreSQL through the
 * OnEachBackend fixture, which provides the database. A test first makes changes through gap-all,
 * run or tidy, with --user naming their author, and then reads them back through the program's
 * JSON or directly from GapDatabase. Revisions build on each other, so the order of the commands
 * in a test fixes the numbers it expects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"
#include "convert/Ezdxf.h"
#include "records/TestDatabase.h"

namespace morvane::host {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using testing::kCrossings;
using testing::Outcome;
using testing::TestDatabase;

// Binds W1, removes its gap over L1 and lets it go.
const std::string kUngapW1 = R"({"do": "start"}
{"do": "bar", "gap": false}
{"do": "click", "button": 1, "x": 0.03, "y": 0.1005}
{"do": "move", "x": 0.1, "y": 0.1008}
{"do": "click", "button": 1, "x": 0.1, "y": 0.1008}
{"do": "click", "button": 2, "x": 0.15, "y": 0.13}
)";

class HistoryVerbs : public testing::OnEachBackend {
  protected:
    void SetUp() override {
        OnEachBackend::SetUp();
        // A skip in the base SetUp returns from that function alone, so the derived one has to
        // stop by itself.
        if (IsSkipped()) {
            return;
        }
        m_drawing = (m_folder / "plant.json").string();
        // Records are kept under the drawing's path. A copy in the test's own folder gives a path
        // that no other test uses.
        std::filesystem::copy_file(kCrossings, m_drawing);
    }

    Outcome Host(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--db", m_backing->Url()});
        return testing::RunHost(arguments, m_folder);
    }

    // A function that returns a value cannot use ASSERT, so a failed run is noted and the parse
    // goes on; json::parse then throws if there is no output.
    json History(std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"history", m_drawing, "--json"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        const Outcome listed = Host(arguments);
        EXPECT_EQ(listed.status, 0) << listed.err;
        return json::parse(listed.out);
    }

    Gaps RecordedW1() {
        const auto recorded =
            GapDatabase(m_backing->Url()).Recorded(std::filesystem::canonical(m_drawing).string());
        // A connector that was not recorded counts as having no gaps; at() alone would throw.
        return recorded.count("W1") ? recorded.at("W1") : Gaps{};
    }

    testing::TempFolder m_folder;
    std::string m_drawing;
};

TEST_P(HistoryVerbs, ASessionsChangesAreListedInOrderWithWhoAndWhenAndAnOldOneComesBack) {
    ASSERT_EQ(Host({"gap-all", m_drawing, "--user", "ada"}).status, 0);
    const Gaps placed = RecordedW1();
    // One gap for each crossing of W1: W2, L1, W4 and W3.
    ASSERT_EQ(placed.size(), 4u);
    const auto script = m_folder / "ungap.jsonl";
    test::WriteFile(script, kUngapW1);
    const Outcome ungapped = Host({"run", m_drawing, "--script", script.string(), "--user", "ben"});
    ASSERT_EQ(ungapped.status, 0) << ungapped.err;
    // The session removed the gap over L1, which leaves three.
    ASSERT_EQ(RecordedW1().size(), 3u);

    const json history = History();
    // gap-all recorded W1 and W4 as two changes, and the session added the third.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0]["connector"], "W1");
    EXPECT_EQ(history[0]["author"], "ada");
    EXPECT_EQ(history[1]["connector"], "W4");
    EXPECT_EQ(history[2]["connector"], "W1");
    EXPECT_EQ(history[2]["author"], "ben");
    // Revisions count per connector, so this is W1's second although it is the third change in the
    // drawing. "change" counts across connectors, as the loop below checks.
    EXPECT_EQ(history[2]["revision"], 2);
    EXPECT_EQ(history[2]["before"].size(), 4u);
    EXPECT_EQ(history[2]["after"].size(), 3u);
    for (std::size_t k = 0; k < history.size(); ++k) {
        EXPECT_EQ(history[k]["change"], k + 1);
        // The times are compared as text, which follows the order of time as long as they are
        // written year first and with fixed widths.
        EXPECT_LE(history[0]["time"].get<std::string>(), history[k]["time"].get<std::string>());
    }
    EXPECT_EQ(History({"--connector", "W1"}).size(), 2u);
    // A date beyond any recorded change filters out the whole list.
    EXPECT_TRUE(History({"--since", "9999-12-31"}).empty());

    const Outcome text = Host({"history", m_drawing, "--connector", "W1"});
    EXPECT_THAT(text.out, HasSubstr("by ben: W1 revision 2, 0 gaps placed, 1 removed, 3 gaps now"));

    // Restored only over the revision the user saw: ben's change is revision 2.
    const Outcome stale = Host(
        {"restore", m_drawing, "--connector", "W1", "--revision", "1", "--expect-revision", "1"});
    // Status 3 tells a conflict with a newer revision apart from a wrong argument, which gives 2.
    // The stored gaps must stay as ben left them.
    EXPECT_EQ(stale.status, 3);
    EXPECT_THAT(stale.err, HasSubstr("it is at revision 2"));
    EXPECT_EQ(RecordedW1().size(), 3u);

    const Outcome restored = Host({"restore", m_drawing, "--connector", "W1", "--revision", "1",
                                   "--expect-revision", "2", "--user", "cy"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    // Restoring adds a revision and does not rewind: the four gaps of revision 1 become revision
    // 3, and ben's revision 2 stays in the history.
    EXPECT_THAT(restored.out, HasSubstr("revision 1 restored as revision 3, 4 gaps"));
    EXPECT_EQ(RecordedW1(), placed);
    EXPECT_EQ(History().back()["author"], "cy");

    const Outcome unknown = Host({"restore", m_drawing, "--connector", "W1", "--revision", "9"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("connector W1 has no revision 9"));
}

TEST_P(HistoryVerbs, WatchPrintsTheChangesOfAnotherProgramAsTheyAreRecorded) {
    ASSERT_EQ(Host({"tidy", m_drawing}).status, 0);
    const auto printed = m_folder / "watch.jsonl";
    // The shell starts the watcher in the background, prints its process id with "echo $!" and
    // exits. The watcher's two output streams go to a file; if it kept the pipe of popen open, a
    // reader waiting for its end would hang.
    const std::string command = testing::Quoted(MORVANE_HOST_PROGRAM) + " watch " +
                                testing::Quoted(m_drawing) + " --json --db " +
                                testing::Quoted(m_backing->Url()) + " >" +
                                testing::Quoted(printed.string()) + " 2>&1 & echo $!";
    FILE* started = popen(command.c_str(), "r");
    ASSERT_NE(started, nullptr);
    int watcher = 0;
    ASSERT_EQ(fscanf(started, "%d", &watcher), 1);
    pclose(started);
    // Give it the time to look at what is there, which it does not print.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(Host({"gap-all", m_drawing, "--user", "ada"}).status, 0);

    std::vector<json> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lines.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        // The file is read from its beginning on each pass, so the lines are cleared first and not
        // counted twice. The deadline of 10 seconds bounds the wait if nothing arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lines.clear();
        std::istringstream text(test::ReadFile(printed));
        for (std::string line; std::getline(text, line);) {
            // Parses without exceptions and yields a discarded value for text that is not JSON. A
            // throw here would leave the test before the watcher is stopped.
            lines.push_back(json::parse(line, nullptr, false));
        }
    }
    // Comes before the ASSERT below, which returns from the test when it fails and would leave the
    // watcher running.
    kill(watcher, SIGTERM);
    ASSERT_EQ(lines.size(), 2u) << test::ReadFile(printed);
    EXPECT_EQ(lines[0]["connector"], "W1");
    EXPECT_EQ(lines[1]["connector"], "W4");
    EXPECT_EQ(lines[1]["author"], "ada");
    EXPECT_EQ(lines[1]["after"].size(), 4u);
}

TEST_P(HistoryVerbs, ADxfGappedDirectlyIsRecordedUnderTheUserGivenAndItsHistoryRead) {
    // Draws two lines on the layer WIRES that cross at (50, 10), so gap-all has one crossing to
    // work on.
    ASSERT_EQ(testing::RunEzdxf(m_folder,
                                "doc = ezdxf.new('R2000')\n"
                                "msp = doc.modelspace()\n"
                                "msp.add_line((0, 10), (100, 10), "
                                "dxfattribs={'layer': 'WIRES'})\n"
                                "msp.add_line((50, 0), (50, 20), "
                                "dxfattribs={'layer': 'WIRES'})\n"
                                "doc.saveas(out)\n"),
              0);
    const std::string plan = (m_folder / "plan.dxf").string();
    std::filesystem::rename(testing::EzdxfOut(m_folder), plan);
    const Outcome gapped = Host({"gap-all", plan, "--user", "ada"});
    ASSERT_EQ(gapped.status, 0) << gapped.err;
    // History lists the drawing named by m_drawing, so it has to point to the DXF and not to the
    // copied JSON file.
    m_drawing = plan;
    const json history = History();
    // With an empty history the loop would check nothing and the test would pass.
    ASSERT_FALSE(history.empty());
    for (const json& revision : history) {
        EXPECT_EQ(revision["author"], "ada");
    }
}

// Runs each TEST_P above once per backend. The last argument names the runs after the backend
// instead of by number.
INSTANTIATE_TEST_SUITE_P(Backends, HistoryVerbs,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
