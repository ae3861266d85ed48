/*
 * Runs the host program as a child process and judges it by its exit status, its standard error
 * and the files it leaves. The fixture lays out one folder per test with the script, the runtime
 * folder and an empty temporary folder, and Run turns these into a shell command plus the
 * arguments a test adds. The tests cover a store named with --registry, a run that names none, and
 * runs refused because registration or loading fails. Trace, database, store and temporary folder
 * are looked at after the process has ended.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::Quoted;
using testing::ReadFile;

using nlohmann::json;

// The click is the second event, so its result is looked for on the second trace line, index 1.
const std::string kBind =
    "{\"do\": \"start\"}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n";

// status stays -1 unless the command exits normally, so a run that never finished cannot pass for
// the 0 or 1 the tests expect.
struct Outcome {
    int status = -1;
    std::string err;
};

// morvane-host runs kBind on the example with a temporary folder of the test's own,
// so that what the program leaves there can be seen.
class HostRegistryProgram : public ::testing::Test {
  protected:
    // m_folder is already constructed when this body runs, although it is declared last, so
    // folders can be made inside it here.
    HostRegistryProgram() {
        std::filesystem::create_directory(Temporary());
        // Qt puts its runtime folder under the temporary one when it is told of none.
        std::filesystem::create_directory(m_folder / "run");
        // Replaces the mode that create_directory took from the umask, because a runtime folder
        // must be open to its owner alone.
        std::filesystem::permissions(m_folder / "run", std::filesystem::perms::owner_all);
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before a run can read it.
        std::ofstream(m_folder / "s.jsonl", std::ios::binary) << kBind;
    }

    // Sets both variables as prefixes of the command, which leaves the test process's own
    // environment unchanged. Paths and arguments pass through Quoted because a shell splits the
    // line.
    Outcome Run(const std::vector<std::string>& more) {
        std::string command = "TMPDIR=" + Quoted(Temporary().string()) +
                              " XDG_RUNTIME_DIR=" + Quoted((m_folder / "run").string()) + " " +
                              Quoted(MORVANE_HOST_PROGRAM) + " run " + Quoted(kCrossings) +
                              " --script " + Quoted((m_folder / "s.jsonl").string()) + " --trace " +
                              Quoted(Trace().string()) + " --db " + Quoted(Database().string());
        for (const std::string& argument : more) {
            command += " " + Quoted(argument);
        }
        const auto err = m_folder / "err.txt";
        command += " >/dev/null 2>" + Quoted(err.string());
        // On POSIX the result is a wait status, not an exit code: an exit with 1 arrives as 256
        // and WEXITSTATUS turns it back into 1.
        const int status = std::system(command.c_str());
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err)};
    }

    // Kept apart from the script, trace and error files, which lie beside it, so that an emptiness
    // check sees just what the program put there.
    std::filesystem::path Temporary() const { return m_folder / "tmp"; }
    std::filesystem::path Trace() const { return m_folder / "trace.jsonl"; }
    std::filesystem::path Database() const { return m_folder / "gaps.sqlite"; }
    std::filesystem::path Store() const { return m_folder / "registry.json"; }

    testing::TempFolder m_folder;
};

TEST_F(HostRegistryProgram, TheControlsComeFromTheLibraryRegisteredInTheNamedStore) {
    const Outcome outcome = Run({"--registry", Store().string()});

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::istringstream trace(ReadFile(Trace()));
    std::vector<json> lines;
    for (std::string line; std::getline(trace, line);) {
        lines.push_back(json::parse(line));
    }
    // Two events give three trace lines. The check is fatal because the next line indexes into the
    // vector.
    ASSERT_EQ(lines.size(), 3u) << outcome.err;
    EXPECT_EQ(lines[1]["bound"], "W1") << "the command made through the store binds";

    const json store = json::parse(ReadFile(Store()));
    // Paths are compared as text, so the build's path is resolved first; a symbolic link in it
    // would otherwise make equal files look different.
    const std::string built = std::filesystem::canonical(MORVANE_LIBRARY_FILE).string();
    // Follows the store's two steps for each control: the progid gives a class id, and the class
    // id gives the server library.
    for (const char* progId : {"Morvane.Gapping", "Morvane.GapBar"}) {
        const std::string classId = store["progids"][progId]["clsid"];
        EXPECT_EQ(store["classes"][classId]["server"], built) << progId;
    }
    EXPECT_TRUE(std::filesystem::is_empty(Temporary())) << "a named store needs no private one";
}

TEST_F(HostRegistryProgram, APrivateStoreIsMadeForTheRunAndRemovedAfterIt) {
    const Outcome outcome = Run({});

    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::istringstream trace(ReadFile(Trace()));
    std::string start;
    std::string bind;
    std::getline(trace, start);
    std::getline(trace, bind);
    // Binding W1 shows that the controls were registered and loaded although no store was named.
    // An absent second line would leave the string empty and make the parse throw.
    EXPECT_EQ(json::parse(bind)["bound"], "W1");
    EXPECT_TRUE(std::filesystem::is_empty(Temporary()));
    EXPECT_FALSE(std::filesystem::exists(Store()));
}

// Each case is refused before anything runs, with a message that names what is wrong,
// and leaves no trace, no database and no private store behind.
TEST_F(HostRegistryProgram, RefusesToRunWhenItCannotRegisterFindOrLoadItsControls) {
    struct Case {
        const char* name;
        // Puts what the case needs at the store's place.
        std::function<void(const std::filesystem::path& store)> prepare;
        std::vector<std::string> arguments;
        std::vector<std::string> says;
    };
    // The store's parent is the test folder, so the path the stale server registers, \"moved
    // away/libmorvane.so\" beside the store, is the one built for moved.
    const std::string store = Store().string();
    const std::string moved = (m_folder.Path() / "moved away" / "libmorvane.so").string();
    const std::string none = (m_folder.Path() / "none" / "libmorvane.so").string();
    const Case cases[] = {
        {"a corrupt store",
         [](const std::filesystem::path& at) {
             std::ofstream(at, std::ios::binary) << "{\"format\": \"morvane-regis";
         },
         {"--registry", store},
         {"morvane-host: cannot register " +
              std::filesystem::canonical(MORVANE_LIBRARY_FILE).string(),
          "registry store " + store + " is corrupt"}},
        {"a store that is a folder",
         [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
         {"--registry", store},
         {"morvane-host: cannot register", store + " cannot be read"}},
        {"a registered library that is not there",
         [](const std::filesystem::path&) {},
         {"--library", MORVANE_STALE_SERVER, "--registry", store},
         {"morvane-host: cannot serve Morvane.GapBar from registry store " + store +
          ": server library " + moved + " does not exist"}},
        {"a library to register that is not there",
         [](const std::filesystem::path&) {},
         {"--library", none},
         {"morvane-host: cannot register " + none + ": server library " + none +
          " does not exist"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one folder. remove_all clears a file, a folder or nothing, so the folder
        // made by the second case does not reach the third.
        std::filesystem::remove_all(Store());
        test.prepare(Store());
        // Empty when the store is missing or a folder, so the comparison at the end of the loop
        // applies to the corrupt store, the one case that prepares a regular file.
        const std::string before =
            std::filesystem::is_regular_file(Store()) ? ReadFile(Store()) : "";

        const Outcome outcome = Run(test.arguments);

        EXPECT_EQ(outcome.status, 1) << outcome.err;
        for (const std::string& text : test.says) {
            EXPECT_NE(outcome.err.find(text), std::string::npos) << text << "\n" << outcome.err;
        }
        EXPECT_FALSE(std::filesystem::exists(Trace()));
        EXPECT_FALSE(std::filesystem::exists(Database()));
        EXPECT_TRUE(std::filesystem::is_empty(Temporary()));
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(Store()), before) << "a store that is refused is left as it was";
        }
    }
}

}  // namespace
}  // namespace morvane::host
