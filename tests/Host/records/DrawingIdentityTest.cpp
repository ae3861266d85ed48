/*
 * Runs the host program as a child process on copies of the crossings drawing and checks the key
 * its gaps are filed under: the drawing's id if it has one, otherwise its path. Each test makes a
 * copy, plays a script or runs gap-all on it, then looks at the trace or opens the database
 * directly. Within a test all runs share one gaps.sqlite in the temporary folder, so a later run
 * sees what an earlier one recorded.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::Quoted;
using testing::ReadFile;

// Binds W1, gaps it where L1 crosses and lets it go, so that it is recorded.
const std::string kGapAndRelease = R"({"do": "start"}
{"do": "click", "button": 1, "x": 0.03, "y": 0.1005}
{"do": "move", "x": 0.1, "y": 0.1008}
{"do": "click", "button": 1, "x": 0.1, "y": 0.1008}
{"do": "click", "button": 2, "x": 0.15, "y": 0.13}
)";

class DrawingIdentity : public ::testing::Test {
  protected:
    // The first trace line of the script played on the drawing.
    nlohmann::json Play(const std::filesystem::path& drawing, const std::string& script) {
        const auto scriptFile = m_folder / "session.jsonl";
        test::WriteFile(scriptFile, script);
        const auto err = m_folder / "err.txt";
        // The trace goes to standard output and messages to a file of their own, so no message can
        // end up among the JSON lines. Paths are quoted because the shell splits the command.
        const std::string command =
            Quoted(MORVANE_HOST_PROGRAM) + " run " + Quoted(drawing.string()) + " --script " +
            Quoted(scriptFile.string()) + " --trace - --db " +
            Quoted((m_folder / "gaps.sqlite").string()) + " >" +
            Quoted((m_folder / "trace.jsonl").string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
        std::istringstream lines(ReadFile(m_folder / "trace.jsonl"));
        std::string first;
        std::getline(lines, first);
        // Scripts here begin with a start event, so this line shows the gaps loaded from the
        // database before the session changes any.
        return nlohmann::json::parse(first);
    }

    // A copy of the crossings drawing, with the id given unless it is empty.
    std::filesystem::path Copy(const std::string& name, const std::string& id) {
        auto drawing = nlohmann::ordered_json::parse(ReadFile(kCrossings));
        if (!id.empty()) {
            drawing["id"] = id;
        }
        const auto file = m_folder / name;
        test::WriteFile(file, drawing.dump());
        return file;
    }

    testing::TempFolder m_folder;
};

TEST_F(DrawingIdentity, ADrawingWithAnIdKeepsItsRecordedGapsWhenItsFileMoves) {
    const auto file = Copy("plant.json", "b7e4c1d0-5a2f-4e3b-8c9d-0f1e2d3c4b5a");
    Play(file, kGapAndRelease);
    EXPECT_EQ(GapDatabase((m_folder / "gaps.sqlite").string())
                  .Recorded("b7e4c1d0-5a2f-4e3b-8c9d-0f1e2d3c4b5a")
                  .at("W1")
                  .size(),
              1u);
    const auto moved = m_folder / "renamed.json";
    // After the rename only the id links the file to its record, since the path passed next was
    // never used before.
    std::filesystem::rename(file, moved);
    EXPECT_EQ(Play(moved, R"({"do": "start"})")["gaps"]["W1"].size(), 1u);
}

TEST_F(DrawingIdentity, EveryVerbRecordsADrawingWithAnIdUnderItsId) {
    const std::string id = "b7e4c1d0-5a2f-4e3b-8c9d-0f1e2d3c4b5a";
    const auto file = Copy("plant.json", id);
    const std::string database = (m_folder / "gaps.sqlite").string();
    ASSERT_EQ(testing::RunHost({"gap-all", file.string(), "--db", database}, m_folder).status, 0);
    EXPECT_EQ(GapDatabase(database).Recorded(id).at("W1").size(), 4u);
    // Guards against a verb that files gaps under the path, or under both keys.
    EXPECT_TRUE(GapDatabase(database).Recorded(file.string()).empty());
    // What gap-all recorded is what a session on the same drawing reads.
    EXPECT_EQ(Play(file, R"({"do": "start"})")["gaps"]["W1"].size(), 4u);
}

TEST_F(DrawingIdentity, ADrawingWithoutOneIsKnownByItsPathAsBefore) {
    const auto file = Copy("plant.json", "");
    Play(file, kGapAndRelease);
    // Playing again at the same path proves the gap was recorded, so its absence below comes from
    // the rename alone.
    EXPECT_EQ(Play(file, R"({"do": "start"})")["gaps"]["W1"].size(), 1u);
    const auto moved = m_folder / "renamed.json";
    std::filesystem::rename(file, moved);
    EXPECT_FALSE(Play(moved, R"({"do": "start"})")["gaps"].contains("W1"));
}

}  // namespace
}  // namespace morvane::host
