#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using nlohmann::json;
using testing::Outcome;
using testing::TestDatabase;

// Binds W1, gaps it where the connector at `x` crosses it, moves the pointer `moves`
// times, and lets W1 go, which records it: that is line `moves` + 4, from 0.
std::string GapW1At(double x, int moves) {
    std::ostringstream script;
    script << "{\"do\": \"start\"}\n"
              "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
              "{\"do\": \"move\", \"x\": "
           << x << ", \"y\": 0.1008}\n{\"do\": \"click\", \"button\": 1, \"x\": " << x
           << ", \"y\": 0.1008}\n";
    for (int k = 0; k < moves; ++k) {
        script << "{\"do\": \"move\", \"x\": " << 0.15 + 0.0001 * (k % 100) << ", \"y\": 0.13}\n";
    }
    script << "{\"do\": \"click\", \"button\": 2, \"x\": 0.15, \"y\": 0.13}\n";
    return script.str();
}

// Reads the pipe until its writer closes it.
std::string ReadToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// How many bytes the lines before line `n` (from 0) take.
std::size_t BeforeLine(const std::string& text, std::size_t n) {
    std::size_t offset = 0;
    for (std::size_t k = 0; k < n; ++k) {
        offset = text.find('\n', offset) + 1;
    }
    return offset;
}

std::vector<json> Lines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(json::parse(line));
    }
    return lines;
}

class TwoHosts : public ::testing::TestWithParam<TestDatabase::Backend> {
  protected:
    std::vector<std::string> Run(const std::string& name, const std::string& script,
                                 const std::string& trace) {
        const auto file = m_folder / name;
        std::ofstream(file, std::ios::binary) << script;
        return {"run",  m_drawing.string(), "--script", file.string(), "--trace", trace,
                "--db", m_database->Url()};
    }

    testing::TempFolder m_folder;
    testing::TempFolder m_firstOutput;
    testing::TempFolder m_secondOutput;
    std::unique_ptr<TestDatabase> m_database = TestDatabase::Make(GetParam());
    std::filesystem::path m_drawing = m_folder / "plant.json";
};

// The second host reads the database at start, the first records W1, then the second
// records its own W1. The order is forced by the second's trace: a pipe that is not read
// until the first has finished, written to beyond what the pipe holds before W1 is let go.
TEST_P(TwoHosts, TheSecondToRecordAConnectorFindsAConflictAndNeitherSideLosesItsGaps) {
    if (!m_database) {
        GTEST_SKIP() << "MORVANE_TEST_POSTGRES_URL is not set: no PostgreSQL server to test "
                        "against (scripts/test starts one)";
    }
    std::filesystem::copy_file(testing::kCrossings, m_drawing);
    const auto pipe = m_folder / "second.jsonl";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const long holds = ::fcntl(reader, F_GETPIPE_SZ);
    ASSERT_GT(holds, 0);

    constexpr int kMoves = 2000;
    constexpr std::size_t kLetGo = kMoves + 4;
    Outcome second;
    std::thread secondHost([&] {
        second = testing::RunHost(Run("second.script", GapW1At(0.12, kMoves), pipe.string()),
                                  m_secondOutput);
    });
    // Its first trace line comes after it has read the database.
    pollfd ready{reader, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 60000), 1) << "the second host wrote no trace";
    const std::string firstTrace = (m_folder / "first.jsonl").string();
    const Outcome first =
        testing::RunHost(Run("first.script", GapW1At(0.1, 0), firstTrace), m_firstOutput);
    ::fcntl(reader, F_SETFL, 0);
    const std::string secondText = ReadToEnd(reader);
    ::close(reader);
    secondHost.join();

    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 3) << second.err;
    const std::vector<json> secondTrace = Lines(secondText);
    ASSERT_GT(secondTrace.size(), kLetGo);
    ASSERT_EQ(secondTrace[kLetGo]["do"], "click") << "W1 let go";
    EXPECT_GT(static_cast<long>(BeforeLine(secondText, kLetGo)), holds)
        << "the second host could have let W1 go before the first had recorded";

    EXPECT_NE(second.err.find("conflict: someone else recorded W1"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("not recorded: connector W1 with 1 gap, in conflict with the record "
                              "someone else made (revision 1, 1 gaps)"),
              std::string::npos)
        << second.err;
    const json firstGaps = Lines(testing::ReadFile(firstTrace)).back()["gaps"]["W1"];
    const json secondGaps = secondTrace.back()["gaps"]["W1"];
    ASSERT_EQ(firstGaps.size(), 1u);
    ASSERT_EQ(secondGaps.size(), 1u);
    EXPECT_NEAR(firstGaps[0][0].get<double>(), 0.097, 1e-3);
    EXPECT_NEAR(secondGaps[0][0].get<double>(), 0.117, 1e-3) << "the second's gaps are kept";
    const Gaps recorded = GapDatabase(m_database->Url())
                              .Recorded(std::filesystem::canonical(m_drawing).string())["W1"];
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].x1, firstGaps[0][0].get<double>()) << "the first's record stands";
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoHosts,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
