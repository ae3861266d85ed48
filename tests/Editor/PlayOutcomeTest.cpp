/*
 * Runs the editor program as a child process that plays a short script offscreen, and judges it by
 * its exit status, its error output and the files it leaves. Each test starts with its own folder
 * holding a drawing, a script and a gap database, from which a quoted shell command is built. The
 * statuses expected are 0 for a completed play, 1 for a picture that cannot be written, 2 for a
 * refused argument or drawing, and 3 when connectors stay unrecorded.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Host/records/GapDatabase.h"
#include "support/AddressSpace.h"
#include "support/TempFolder.h"

namespace morvane::editor {
namespace {

const std::string kCrossings = MORVANE_SOURCE_DIR "/examples/crossings.json";
// Binds W1, gaps it where W2 crosses and lets it go, which records it.
const std::string kBindGapAndLetGo =
    "{\"do\": \"start\"}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
    "{\"do\": \"move\", \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 2, \"x\": 0.1, \"y\": 0.1008}\n";

// Makes one shell word of the text. A single quote cannot stand inside single quotes, so each one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct Outcome {
    // Stays -1 when the program did not exit by itself, for example when a signal ended it, so it
    // cannot be mistaken for an exit status.
    int status = -1;
    std::string err;
};

// An SQLite database held in a write of another process's, as long as it lives.
class HeldLock {
  public:
    explicit HeldLock(const std::string& file) {
        sqlite3_open(file.c_str(), &m_database);
        // IMMEDIATE takes the write lock at once, without a write having to follow; a plain BEGIN
        // would lock nothing until the first statement.
        sqlite3_exec(m_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Closing the connection rolls the open transaction back, which releases the lock.
    ~HeldLock() { sqlite3_close(m_database); }
    // A copy would close the same connection a second time.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    sqlite3* m_database = nullptr;
};

class EditorPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(kCrossings, m_drawing);
        test::WriteFile(m_script, kBindGapAndLetGo);
        // The temporary is gone at the end of this statement, so the test holds no GapDatabase of
        // its own open while the editor runs.
        host::GapDatabase(m_database).Read("/nothing");
    }

    // Plays the script on the drawing with the further arguments, each quoted as a word of its
    // own. No database is named here, so the caller passes --db itself. The redirection stays
    // outside the quotes for the shell to act on, and the error file is removed after it is read,
    // which leaves the folder as the editor left it.
    Outcome Play(const std::vector<std::string>& more) {
        const auto err = m_folder / "err.txt";
        std::string command = "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen " +
                              Quoted(MORVANE_EDITOR_PROGRAM) + " " + Quoted(m_drawing.string()) +
                              " --play " + Quoted(m_script.string());
        for (const std::string& argument : more) {
            command += " " + Quoted(argument);
        }
        command += " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(err)};
        std::filesystem::remove(err);
        return outcome;
    }

    // Must stay the first member: the paths below are initialised from it, in the order of
    // declaration.
    test::TempFolder m_folder;
    std::filesystem::path m_drawing = m_folder / "plant.json";
    std::filesystem::path m_script = m_folder / "s.jsonl";
    std::string m_database = (m_folder / "gaps.sqlite").string();
};

// The trace and the picture are checked as the host checks its outputs, before anything
// is played or written.
TEST_F(EditorPlay, AnOutputNamingAnInputIsRefusedAndTheInputsAreKept) {
    std::filesystem::create_symlink(m_drawing, m_folder / "link.json");
    // A symbolic link can be resolved to the path of its target, but a hard link is an equal
    // second name of the same file, so comparing resolved paths would not find it.
    std::filesystem::create_hard_link(m_script, m_folder / "hard.jsonl");
    const std::string trace = (m_folder / "trace.jsonl").string();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"trace is the drawing", {"--trace", m_drawing.string()}, "is the drawing"},
        {"trace is the drawing by a link",
         {"--trace", (m_folder / "link.json").string()},
         "is the drawing"},
        {"trace is the script by a hard link",
         {"--trace", (m_folder / "hard.jsonl").string()},
         "is the session script"},
        {"trace is the database", {"--trace", m_database}, "is the gap database"},
        {"trace is the database's -wal file", {"--trace", m_database + "-wal"}, "-wal file"},
        {"screenshot is the drawing", {"--screenshot", m_drawing.string()}, "is the drawing"},
        {"screenshot is the database's -shm file",
         {"--screenshot", m_database + "-shm"},
         "-shm file"},
        {"screenshot is the trace",
         {"--trace", trace, "--screenshot", trace},
         "two outputs may not share"},
        {"trace is the database named as a URI",
         {"--db", "file://" + m_database + "?mode=rwc", "--trace", m_database},
         "is the gap database"},
        {"a database in memory", {"--db", "file::memory:"}, "keeps nothing"},
    };
    // Read once for all cases: since no case may change an input, each is compared with the same
    // bytes, and a change made by one would show in the later ones too.
    const std::string drawingBefore = test::ReadFile(m_drawing);
    const std::string scriptBefore = test::ReadFile(m_script);
    const std::string databaseBefore = test::ReadFile(m_database);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<std::string> arguments = each.arguments;
        // Only the first argument is looked at, so a case that names its own database has to put
        // --db first.
        if (arguments.front() != "--db") {
            arguments.insert(arguments.end(), {"--db", m_database});
        }
        const Outcome outcome = Play(arguments);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(each.message), std::string::npos) << outcome.err;
        EXPECT_EQ(test::ReadFile(m_drawing), drawingBefore);
        EXPECT_EQ(test::ReadFile(m_script), scriptBefore);
        EXPECT_EQ(test::ReadFile(m_database), databaseBefore);
        // Neither a write-ahead log nor a trace may be left behind, which shows that the refusal
        // came before the play.
        EXPECT_FALSE(std::filesystem::exists(m_database + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(trace));
    }
}

TEST_F(EditorPlay, ExitsAsTheHostDoesAndListsTheConnectorsNotRecorded) {
    const std::string trace = (m_folder / "trace.jsonl").string();
    {
        const Outcome outcome = Play({"--db", m_database, "--trace", trace});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(host::GapDatabase(m_database).Recorded(m_drawing.string()).size(), 1u);
    }
    {
        // A database of its own, so that the lock does not touch the one the other two runs record
        // in.
        const std::string locked = (m_folder / "locked.sqlite").string();
        host::GapDatabase(locked).Read("/nothing");
        // Lives to the end of the block and so holds the lock for the whole run: W1 is gapped and
        // let go, but cannot be recorded.
        const HeldLock lock(locked);
        const Outcome outcome = Play({"--db", locked, "--trace", trace});
        EXPECT_EQ(outcome.status, 3) << outcome.err;
        EXPECT_NE(outcome.err.find("morvane: not recorded: connector W1 with 1 gap\n"),
                  std::string::npos)
            << outcome.err;
    }
    {
        const Outcome outcome = Play(
            {"--db", m_database, "--screenshot", (m_folder / "picture.unknown-format").string()});
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_NE(outcome.err.find("picture.unknown-format: cannot be written"), std::string::npos)
            << outcome.err;
    }
}

// The drawing is read once, from whatever it comes: a pipe plays as its file does, and a
// device that never ends stops at the bound.
TEST_F(EditorPlay, ADrawingFromAPipePlaysAndOneThatNeverEndsIsRefused) {
    // Differs from Play in that the drawing goes in unquoted, because bash itself must expand
    // <(cat ...) into a pipe; std::system uses sh, which need not know that form. The whole inner
    // command is quoted once more to reach bash as one argument. Should the editor never finish,
    // timeout ends it after 60 seconds with status 124, which fails the status checks instead of
    // hanging the test.
    const auto run = [&](const std::string& drawing, const std::string& more) {
        const auto err = m_folder / "err.txt";
        const std::string command =
            "bash -c " +
            Quoted(test::BoundedAddressSpace() +
                   "env -u XDG_RUNTIME_DIR "
                   "QT_QPA_PLATFORM=offscreen timeout 60 " +
                   Quoted(MORVANE_EDITOR_PROGRAM) + " " + drawing + " --play " +
                   Quoted(m_script.string()) + " --db " + Quoted(m_database) + " " + more) +
            " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(err)};
    };
    const Outcome piped = run("<(cat " + Quoted(m_drawing.string()) + ")",
                              "--trace " + Quoted((m_folder / "pipe.jsonl").string()));
    EXPECT_EQ(piped.status, 0) << piped.err;
    // Looks into the trace as well, since the status alone does not show that the piped drawing
    // was gapped.
    EXPECT_NE(test::ReadFile(m_folder / "pipe.jsonl").find("\"gaps\""), std::string::npos);

    // The device reports no length that could be checked beforehand, so the limit has to take
    // effect while reading.
    const Outcome zero = run("/dev/zero", "--max-size 16MiB");
    EXPECT_EQ(zero.status, 2) << zero.err;
    EXPECT_NE(zero.err.find("/dev/zero: holds more than 16 MiB"), std::string::npos) << zero.err;
}

}  // namespace
}  // namespace morvane::editor
