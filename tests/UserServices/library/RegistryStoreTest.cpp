/*
 * Exercises the JSON store's reading, writing and updating on real files in a temporary folder.
 * The reading tests check which fault each bad store gives and that the message names the file and
 * the reason. The writing tests check that a store is replaced whole or not at all, with its
 * permissions and unknown keys kept. Two tests use child processes, one to confine a file-size
 * limit and one to let several writers compete for the same store.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "library/registry/RegistryStore.h"
#include "support/TempFolder.h"

namespace morvane::test {
namespace {

using registry::IfMissing;
using registry::RegistryStore;
using registry::StoreError;
using registry::StoreFault;

// The smallest content these tests need: the format and version the reader checks, one class, and
// an "owner" key that stands for data the store does not know.
constexpr const char* kValidStore =
    R"({"format": "morvane-registry", "version": 1, "owner": "host",
        "classes": {"{00000000-0000-0000-0000-000000000001}": {"name": "Other"}}})";

// The fault and the message of a refused read.
StoreError ReadFailure(const RegistryStore& store, IfMissing ifMissing) {
    try {
        store.Read(ifMissing);
    } catch (const StoreError& error) {
        return error;
    }
    // A read that succeeds comes back as NotSet, which matches none of the faults the callers
    // expect, so their comparison fails.
    return StoreError(StoreFault::NotSet, "read succeeded");
}

// In a child process: writes with files limited to `limit` bytes, exiting 0 when the
// write is refused as unwritable.
[[noreturn]] void WriteUnderFileSizeLimit(const RegistryStore& store,
                                          const nlohmann::json& document, rlim_t limit) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the store can turn into a StoreError.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    try {
        store.Write(document);
    } catch (const StoreError& error) {
        // Exit code 2 means refused with another fault and 1 means the write went through, so only
        // the expected refusal gives 0.
        std::exit(error.Fault() == StoreFault::Unwritable ? 0 : 2);
    }
    std::exit(1);
}

class RegistryStoreTest : public ::testing::Test {
  protected:
    TempFolder folder;
    RegistryStore store{folder / "registry.json"};
};

TEST_F(RegistryStoreTest, MissingStoreIsRefusedOrReadAsEmptyAsAsked) {
    const StoreError error = ReadFailure(store, IfMissing::Refuse);
    EXPECT_EQ(error.Fault(), StoreFault::Missing);
    EXPECT_NE(std::string(error.what()).find(store.File().string()), std::string::npos);

    // The four sections are present as empty objects, so a caller can look into them without first
    // checking that they exist.
    const auto empty = store.Read(IfMissing::ReadEmpty);
    for (const char* section : {"typelibs", "classes", "progids", "interfaces"}) {
        EXPECT_EQ(empty.at(section), nlohmann::json::object()) << section;
    }
    EXPECT_TRUE(folder.Names().empty()) << "reading creates nothing";
}

TEST_F(RegistryStoreTest, SomethingOtherThanAFileIsUnreadable) {
    // A directory stands at the store's path. Even with ReadEmpty it must not pass for a missing
    // store.
    std::filesystem::create_directory(store.File());
    const StoreError error = ReadFailure(store, IfMissing::ReadEmpty);
    EXPECT_EQ(error.Fault(), StoreFault::Unreadable);
    EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos);
}

// The reason is a fragment to be found in the message, not the whole message.
struct CorruptRow {
    const char* name;
    std::string text;
    const char* reason;
};

// gtest finds this overload by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const CorruptRow& row, std::ostream* out) {
    *out << row.name;
}

class CorruptStore : public RegistryStoreTest, public ::testing::WithParamInterface<CorruptRow> {};

TEST_P(CorruptStore, IsRefusedNamingTheFileAndWhatIsWrong) {
    WriteFile(store.File(), GetParam().text);
    // ReadEmpty forgives only a missing file; content that is present but wrong must still be
    // refused.
    const StoreError error = ReadFailure(store, IfMissing::ReadEmpty);
    EXPECT_EQ(error.Fault(), StoreFault::Corrupt);
    const std::string message = error.what();
    EXPECT_NE(message.find(store.File().string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
}

// The rows go from the outside in: text that does not parse, a wrong top level, a wrong format or
// version, then a wrong section and a wrong entry.
INSTANTIATE_TEST_SUITE_P(
    Rows, CorruptStore,
    ::testing::Values(
        CorruptRow{"empty file", "", "not JSON"},
        CorruptRow{"cut short", R"({"format": "morvane-registry", "vers)", "not JSON"},
        CorruptRow{"invalid UTF-8", "{\"format\": \"\xff\"}", "not JSON"},
        CorruptRow{"an array", "[]", "not a JSON object"},
        CorruptRow{"another format", R"({"format": "drawing", "version": 1})", "\"format\""},
        CorruptRow{"no format", R"({"version": 1})", "\"format\""},
        CorruptRow{"a later version", R"({"format": "morvane-registry", "version": 2})",
                   "\"version\""},
        CorruptRow{"version as text", R"({"format": "morvane-registry", "version": "1"})",
                   "\"version\""},
        CorruptRow{"a section not an object",
                   R"({"format": "morvane-registry", "version": 1, "classes": []})",
                   "\"classes\" is not an object"},
        CorruptRow{"an entry not an object",
                   R"({"format": "morvane-registry", "version": 1, "progids": {"A.B": 5}})",
                   "entry \"A.B\" of \"progids\""}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in these names, so "invalid UTF-8"
        // becomes "invalid_UTF_8".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(RegistryStoreTest, WriteKeepsWhatItDoesNotKnowAndReadsBackTheSame) {
    WriteFile(store.File(), kValidStore);
    auto document = store.Read(IfMissing::Refuse);
    document["progids"]["Other.Thing"] = {{"clsid", "{00000000-0000-0000-0000-000000000001}"}};
    store.Write(document);
    const auto again = store.Read(IfMissing::Refuse);
    EXPECT_EQ(again, document);
    EXPECT_EQ(again["owner"], "host");
    // The store must be alone in the folder: no temporary file may outlive a successful write.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.json"});
}

TEST_F(RegistryStoreTest, WriteKeepsTheStoresPermissions) {
    WriteFile(store.File(), kValidStore);
    ::chmod(store.File().c_str(), 0600);
    // Written back unchanged, so the mode is all that is in question; a new file put in its place
    // would otherwise get its mode from the umask.
    store.Write(store.Read(IfMissing::Refuse));
    struct stat status {};
    ASSERT_EQ(::stat(store.File().c_str(), &status), 0);
    // The mask drops the file type bits from st_mode and keeps the permission and special bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// Writing does not create the parent folder; its absence is reported as a fault of the write.
TEST_F(RegistryStoreTest, WriteIntoAMissingFolderFailsAsUnwritable) {
    const RegistryStore nowhere(folder / "no-such-folder" / "registry.json");
    try {
        nowhere.Write(nlohmann::json::object());
        ADD_FAILURE() << "written";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.Fault(), StoreFault::Unwritable);
    }
}

// A write that fails part way (here the file-size limit strikes) leaves the old store
// byte for byte, and no temporary file beside it.
TEST_F(RegistryStoreTest, FailedWriteLeavesTheOldStoreWholeAndNothingBehind) {
    // Trailing spaces are still valid JSON, but a rewritten document would not keep them, so the
    // comparison below shows that the file was not touched.
    const std::string old = std::string(kValidStore) + std::string(200, ' ');
    WriteFile(store.File(), old);
    nlohmann::json bigger = store.Read(IfMissing::Refuse);
    // With 4096 characters of padding the new document cannot fit into the 512 bytes allowed
    // below.
    bigger["padding"] = std::string(4096, 'x');

    // The death test runs the call in a child, so neither the limit nor the ignored signal reaches
    // the test process.
    EXPECT_EXIT(WriteUnderFileSizeLimit(store, bigger, 512), ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadFile(store.File()), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.json"});
}

// Processes that update one store at once each add entries of their own; none is lost
// to another's read, change and write of the whole file.
TEST_F(RegistryStoreTest, UpdatesAtOnceFromSeveralProcessesLoseNoEntry) {
    // The store must exist before the fork, because the children update it with Refuse.
    WriteFile(store.File(), kValidStore);
    constexpr int kProcesses = 6;
    constexpr int kEach = 15;
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t child = ::fork();
        // The child ends with _exit, which runs no destructors; otherwise it could remove the
        // folder the other processes still use.
        if (child == 0) {
            for (int i = 0; i < kEach; ++i) {
                store.Update(IfMissing::Refuse, [&](nlohmann::json& document) {
                    // Process and counter make each key unique, from P0.0 to P5.14: 6 times 15
                    // gives 90 entries, none of which can hide the loss of another.
                    document[registry::kProgIds]["P" + std::to_string(process) + "." +
                                                 std::to_string(i)] = {{"clsid", "x"}};
                    return true;
                });
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    // All the children are waited for before the final read, so it sees every finished update.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const nlohmann::json document = store.Read(IfMissing::Refuse);
    for (int process = 0; process < kProcesses; ++process) {
        for (int i = 0; i < kEach; ++i) {
            EXPECT_TRUE(document[registry::kProgIds].contains("P" + std::to_string(process) + "." +
                                                              std::to_string(i)))
                << process << "." << i;
        }
    }
    EXPECT_EQ(document["owner"], "host") << "and what was there stays";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.json"});
}

}  // namespace
}  // namespace morvane::test
