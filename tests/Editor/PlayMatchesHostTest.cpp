#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Host/records/DatabasePaths.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/EngineDrawing.h"
#include "XServer.h"
#include "support/TempFolder.h"

namespace morvane::editor {
namespace {

using nlohmann::json;

// W10 of this drawing runs along y = -0.18288 from x = 0.04953 and turns down at
// x = 0.07239; W165 crosses it at x = 0.06477, W62 at y = -0.18796. W1 lies alone.
const std::string kRealDrawing = MORVANE_DRAWINGS_DIR "/kicad_interf_u.json";
// Bind, gap, remove, gap on the zoomed view, a manual gap, heal, and a last preview
// on screen when the script ends with the command running.
const std::string kRealSession = R"({"do": "start"}
{"do": "click", "button": 1, "x": 0.2172, "y": -0.20575}
{"do": "start"}
{"do": "move", "x": 0.055, "y": -0.18289}
{"do": "click", "button": 1, "x": 0.055, "y": -0.18289}
{"do": "bar", "gap": true}
{"do": "move", "x": 0.06478, "y": -0.18290}
{"do": "click", "button": 1, "x": 0.06478, "y": -0.18290}
{"do": "move", "x": 0.06478, "y": -0.18290}
{"do": "zoom", "factor": 2}
{"do": "move", "x": 0.07240, "y": -0.18797}
{"do": "click", "button": 1, "x": 0.07240, "y": -0.18797}
{"do": "move", "x": 0.06478, "y": -0.18290}
{"do": "click", "button": 1, "x": 0.06478, "y": -0.18290}
{"do": "bar", "size": "Manual"}
{"do": "move", "x": 0.052, "y": -0.18287}
{"do": "click", "button": 1, "x": 0.052, "y": -0.18287}
{"do": "move", "x": 0.058, "y": -0.18289}
{"do": "click", "button": 1, "x": 0.058, "y": -0.18289}
{"do": "select", "ids": ["W62"]}
{"do": "click", "button": 2, "x": 0.3, "y": -0.1, "pick": null}
{"do": "start"}
{"do": "click", "button": 1, "x": 0.0724, "y": -0.186, "pick": "W10"}
{"do": "bar", "heal": true}
{"do": "bar", "size": "Standard"}
{"do": "move", "x": 0.06478, "y": -0.18290}
)";

struct Session {
    const char* name;
    std::string drawing;
    // A file of examples/, or empty for kRealSession.
    std::string script;
};

struct Played {
    std::vector<json> trace;
    std::string errors;
    std::map<std::string, host::Gaps> recorded;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class PlayMatchesHost : public ::testing::TestWithParam<std::tuple<Session, const char*>> {
  protected:
    std::string Script() const {
        const Session& session = std::get<0>(GetParam());
        if (!session.script.empty()) {
            return session.script;
        }
        const auto file = m_folder / "session.jsonl";
        test::WriteFile(file, kRealSession);
        return file.string();
    }

    // Runs the command line with the environment given, into the folder's files named `name`.
    Played Run(const std::string& name, const std::string& environment, const std::string& program,
               const std::string& arguments) {
        const auto trace = m_folder / (name + ".jsonl");
        const auto database = m_folder / (name + ".sqlite");
        const auto errors = m_folder / (name + ".err");
        const std::string command = environment + " " + Quoted(program) + " " + arguments +
                                    " --trace " + Quoted(trace.string()) + " --db " +
                                    Quoted(database.string()) + " 2>" + Quoted(errors.string());
        const int status = std::system(command.c_str());
        Played played;
        played.errors = test::ReadFile(errors);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << '\n'
                                                                   << played.errors;
        std::istringstream lines(test::ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            json entry = json::parse(line);
            // The time an event took is the only field that may differ.
            EXPECT_TRUE(entry.contains("us"));
            entry.erase("us");
            played.trace.push_back(std::move(entry));
        }
        played.recorded = host::GapDatabase(database.string())
                              .Recorded(host::DocumentPath(std::get<0>(GetParam()).drawing));
        return played;
    }

    test::TempFolder m_folder;
};

TEST_P(PlayMatchesHost, TheSameTraceRecordsAndGaps) {
    const Session& session = std::get<0>(GetParam());
    const std::string platform = std::get<1>(GetParam());
    std::unique_ptr<testing::XServer> server;
    std::string environment = "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=" + platform;
    if (platform == "xcb") {
        server = std::make_unique<testing::XServer>();
        environment += " DISPLAY=" + server->Display();
    }
    const std::string script = Script();
    const Played host = Run("host", "env -u XDG_RUNTIME_DIR", MORVANE_HOST_PROGRAM,
                            "run " + Quoted(session.drawing) + " --script " + Quoted(script));
    // What the window showed at the end, beside the test program, for a look.
    const std::string screenshot =
        std::string(MORVANE_TEST_OUTPUT_DIR) + "/play-" + session.name + "-" + platform + ".png";
    std::filesystem::remove(screenshot);
    const Played editor = Run("editor", environment, MORVANE_EDITOR_PROGRAM,
                              Quoted(session.drawing) + " --play " + Quoted(script) +
                                  " --screenshot " + Quoted(screenshot));

    ASSERT_FALSE(host.trace.empty());
    ASSERT_EQ(editor.trace.size(), host.trace.size());
    for (std::size_t i = 0; i < host.trace.size(); ++i) {
        EXPECT_EQ(editor.trace[i], host.trace[i]) << "trace line " << i + 1;
    }
    EXPECT_EQ(editor.recorded, host.recorded);
    EXPECT_FALSE(host.recorded.empty());
    // Both echo the command's errors and messages alike, and Qt says nothing.
    EXPECT_EQ(editor.errors, host.errors);
    // The window holds the canvas at the host's window size, and the bar.
    const QImage shown(QString::fromStdString(screenshot));
    EXPECT_GE(shown.width(), host::EngineDrawing::kWindowWidth);
    EXPECT_GT(shown.height(), host::EngineDrawing::kWindowHeight);
}

INSTANTIATE_TEST_SUITE_P(
    EverySession, PlayMatchesHost,
    ::testing::Combine(
        ::testing::Values(Session{"Crossings", MORVANE_SOURCE_DIR "/examples/crossings.json",
                                  MORVANE_SOURCE_DIR "/examples/session.jsonl"},
                          Session{"OrphanGaps", MORVANE_SOURCE_DIR "/examples/orphan-gaps.json",
                                  MORVANE_SOURCE_DIR "/examples/orphan-gaps.jsonl"},
                          Session{"RealDrawing", kRealDrawing, ""}),
        ::testing::Values("offscreen", "xcb")),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });

}  // namespace
}  // namespace morvane::editor
