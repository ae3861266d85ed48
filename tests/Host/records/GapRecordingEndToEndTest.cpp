#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::Quoted;
using testing::ReadFile;

using nlohmann::json;

Gaps GapsOf(const json& gaps) {
    Gaps result;
    for (const json& gap : gaps) {
        result.push_back(Gap{gap[0].get<double>(), gap[1].get<double>(), gap[2].get<double>(),
                             gap[3].get<double>()});
    }
    return result;
}

// Sessions of morvane-host on the crossings drawing, one after another, all recording
// in the same SQLite file.
class GapRecordingEndToEnd : public ::testing::Test {
  protected:
    // Plays the script and answers the trace, one object an event.
    std::vector<json> Play(const std::string& script) {
        const auto scriptFile = m_folder / "session.jsonl";
        std::ofstream(scriptFile, std::ios::binary) << script;
        const auto traceFile = m_folder / "trace.jsonl";
        std::string command = Quoted(MORVANE_HOST_PROGRAM);
        for (const std::string& argument :
             {std::string("run"), kCrossings, std::string("--script"), scriptFile.string(),
              std::string("--trace"), traceFile.string(), std::string("--db"), DatabaseFile()}) {
            command += " " + Quoted(argument);
        }
        const auto err = m_folder / "err.txt";
        command += " >/dev/null 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);

        std::vector<json> trace;
        std::istringstream lines(ReadFile(traceFile));
        for (std::string line; std::getline(lines, line);) {
            trace.push_back(json::parse(line));
        }
        return trace;
    }

    std::map<std::string, Gaps> Database() {
        return GapDatabase(DatabaseFile()).Recorded(std::filesystem::canonical(kCrossings));
    }

    std::string DatabaseFile() const { return (m_folder / "gaps.sqlite").string(); }

    testing::TempFolder m_folder;
};

// The events at which a connector is let go, by event number, and which connector.
using Releases = std::map<int, std::string>;

// Each release records the connector with exactly what its store holds then; no other
// event records anything, and nothing is reported.
void ExpectRecordedAtReleasesOnly(const std::vector<json>& trace, const Releases& releases) {
    for (const json& event : trace) {
        SCOPED_TRACE(event.dump());
        EXPECT_TRUE(event["errors"].empty());
        const auto released = releases.find(event["n"].get<int>());
        if (released == releases.end()) {
            EXPECT_TRUE(event["records"].empty());
            continue;
        }
        ASSERT_EQ(event["records"].size(), 1U);
        EXPECT_EQ(event["records"][0]["connector"], released->second);
        EXPECT_EQ(GapsOf(event["records"][0]["gaps"]), GapsOf(event["gaps"][released->second]));
    }
}

// A standard gap: 0.006 long, centred on (x, y).
void ExpectGapAt(const Gap& gap, double x, double y) {
    EXPECT_NEAR((gap.x1 + gap.x2) / 2, x, 1e-12);
    EXPECT_NEAR((gap.y1 + gap.y2) / 2, y, 1e-12);
    EXPECT_NEAR(std::hypot(gap.x2 - gap.x1, gap.y2 - gap.y1), 0.006, 1e-12);
}

TEST_F(GapRecordingEndToEnd, TheDatabaseHoldsWhatTheStoreHeldAtEachRelease) {
    // Bind W1, gap it at L1 and at W2, take the gap at L1 away again, end.
    const auto first = Play(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"bar\", \"gap\": true}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.05, \"y\": 0.1008}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n"
        "{\"do\": \"terminate\"}\n");
    ASSERT_EQ(first.size(), 7U);
    EXPECT_EQ(first[2]["bound"], "W1");
    ASSERT_EQ(first[4]["gaps"]["W1"].size(), 2U) << "two gaps placed";
    const Gaps w1 = GapsOf(first[6]["gaps"]["W1"]);
    ASSERT_EQ(w1.size(), 1U) << "and one removed";
    ExpectGapAt(w1[0], 0.05, 0.1);
    ExpectRecordedAtReleasesOnly(first, {{7, "W1"}});
    EXPECT_EQ(Database(), (std::map<std::string, Gaps>{{"W1", w1}}));

    // Bind W2 and gap it at W4; start again, which lets W2 go, and bind W1 anew:
    // it comes back with its recorded gap, and gets one more at W3.
    const auto second = Play(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"bar\", \"gap\": true}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.05, \"y\": 0.03}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.0505, \"y\": 0.16}\n"
        "{\"do\": \"start\"}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.14, \"y\": 0.1008}\n"
        "{\"do\": \"click\", \"button\": 2, \"x\": 0.14, \"y\": 0.1008}\n");
    ASSERT_EQ(second.size(), 8U);
    EXPECT_EQ(second[2]["bound"], "W2");
    EXPECT_EQ(second[5]["bound"], "W1");
    EXPECT_EQ(GapsOf(second[0]["gaps"]["W1"]), w1) << "the drawing opens with the recorded gaps";
    const Gaps w2 = GapsOf(second[4]["gaps"]["W2"]);
    ASSERT_EQ(w2.size(), 1U);
    ExpectGapAt(w2[0], 0.05, 0.16);
    const Gaps w1Again = GapsOf(second[7]["gaps"]["W1"]);
    ASSERT_EQ(w1Again.size(), 2U);
    EXPECT_EQ(w1Again[0], w1[0]);
    ExpectGapAt(w1Again[1], 0.14, 0.1);
    EXPECT_TRUE(second[7]["ended"].get<bool>());
    ExpectRecordedAtReleasesOnly(second, {{5, "W2"}, {8, "W1"}});
    EXPECT_EQ(Database(), (std::map<std::string, Gaps>{{"W1", w1Again}, {"W2", w2}}));

    // W1 bound at activation from the selection, healed and let go.
    const auto third = Play(
        "{\"do\": \"select\", \"ids\": [\"W1\"]}\n"
        "{\"do\": \"start\"}\n"
        "{\"do\": \"bar\", \"gap\": true}\n"
        "{\"do\": \"bar\", \"heal\": true}\n"
        "{\"do\": \"click\", \"button\": 2, \"x\": 0.1, \"y\": 0.1}\n");
    ASSERT_EQ(third.size(), 5U);
    EXPECT_EQ(third[1]["bound"], "W1");
    EXPECT_TRUE(third[3]["gaps"]["W1"].empty()) << "healed";
    ExpectRecordedAtReleasesOnly(third, {{5, "W1"}});
    EXPECT_EQ(Database(), (std::map<std::string, Gaps>{{"W1", {}}, {"W2", w2}}));
}

}  // namespace
}  // namespace morvane::host
