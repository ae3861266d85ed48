/*
 * Checks which files a database URL stands for, with one table of spellings behind three of the
 * tests. The host's answer, SQLite's own behaviour and the notice for a database that keeps
 * nothing are each held against the same expected file, so a wrong row shows up against the real
 * library. The fixture moves the process into a temporary folder, where the relative names
 * resolve.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Host/records/DatabaseFiles.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

using test::TempFolder;

struct Spelling {
    const char* url;
    // The file SQLite opens, relative to the working folder; empty when it keeps nothing.
    const char* file;
};

// Without a lower-case "file:" in front, the whole text is the name, query and all. With it,
// percent escapes are decoded, %00 ends the name, and the last `mode` wins: "mode=memory&mode=rwc"
// keeps g.sqlite, "mode=rwc&mode=memory" keeps nothing.
const Spelling kSpellings[] = {
    {"g.sqlite", "g.sqlite"},
    {"file:g.sqlite", "g.sqlite"},
    {"file:g%2Esqlite", "g.sqlite"},
    {"file:g.sqlite?cache=shared&mode=rwc", "g.sqlite"},
    {"file:g.sqlite#part", "g.sqlite"},
    {"file:g.sqlite%00rest?mode=rwc", "g.sqlite"},
    {"file:sub/g.sqlite", "sub/g.sqlite"},
    {"FILE:g.sqlite", "FILE:g.sqlite"},
    {"g.sqlite?mode=memory", "g.sqlite?mode=memory"},
    {"file:g.sqlite?mode=memory&mode=rwc", "g.sqlite"},
    {":memory:", ""},
    {"", ""},
    {"file::memory:", ""},
    {"file:%3Amemory%3A", ""},
    {"file::memory:?cache=shared", ""},
    {"file:g.sqlite?mode=memory", ""},
    {"file:g.sqlite?mo%64e=memory", ""},
    {"file:g.sqlite?mode=rwc&mode=memory", ""},
    {"file:g.sqlite?vfs=memdb", ""},
    {"file:", ""},
    {"file:?mode=rwc", ""},
};

class DatabaseFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        m_before = std::filesystem::current_path();
        // SQLite makes files but no folders, so "file:sub/g.sqlite" needs this one.
        std::filesystem::create_directory(m_folder / "sub");
        std::filesystem::current_path(m_folder.Path());
    }
    // The working folder belongs to the whole process, and it must be left before m_folder is
    // removed.
    void TearDown() override { std::filesystem::current_path(m_before); }

    TempFolder m_folder;
    std::filesystem::path m_before;
};

TEST_F(DatabaseFiles, EachSpellingNamesTheFileSqliteOpens) {
    for (const Spelling& spelling : kSpellings) {
        SCOPED_TRACE(spelling.url);
        EXPECT_EQ(SqliteFileOf(spelling.url), spelling.file);
    }
}

// What SQLite itself makes of each spelling: the file it writes, or none.
TEST_F(DatabaseFiles, SqliteWritesTheFileNamedAndNoOther) {
    for (const Spelling& spelling : kSpellings) {
        SCOPED_TRACE(spelling.url);
        sqlite3* database = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(spelling.url, &database,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr),
            SQLITE_OK);
        // Opening alone creates no file for certain; SQLite puts that off until something is
        // written.
        EXPECT_EQ(sqlite3_exec(database, "CREATE TABLE t (x)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(database);
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
            if (entry.is_regular_file()) {
                written.push_back(entry.path().lexically_relative(".").string());
                // Removed so that the next spelling starts with no files; a leftover would count
                // as written by it.
                std::filesystem::remove(entry.path());
            }
        }
        EXPECT_EQ(written, *spelling.file == '\0' ? std::vector<std::string>{}
                                                  : std::vector<std::string>{spelling.file});
    }
}

TEST_F(DatabaseFiles, AreTheFileAndItsCompanionsBesideItAndBesideWhatALinkLeadsTo) {
    test::WriteFile(m_folder / "sub" / "g.sqlite", "");
    std::filesystem::create_symlink(m_folder / "sub" / "g.sqlite", "link.sqlite");
    const auto names = [](const std::string& url) {
        std::vector<std::string> names;
        // Qualified because inside the test the plain name means the fixture class.
        for (const NamedFile& file : host::DatabaseFiles(DatabaseUrl(url))) {
            names.push_back(file.path);
        }
        return names;
    };
    const std::string target = (m_folder / "sub" / "g.sqlite").string();

    EXPECT_EQ(
        names("file:g.sqlite?mode=rwc"),
        (std::vector<std::string>{"g.sqlite", "g.sqlite-wal", "g.sqlite-shm", "g.sqlite-journal"}));
    // For a link the companions are expected beside both names, while the target itself is not
    // listed again.
    EXPECT_EQ(names("link.sqlite"),
              (std::vector<std::string>{"link.sqlite", "link.sqlite-wal", "link.sqlite-shm",
                                        "link.sqlite-journal", target + "-wal", target + "-shm",
                                        target + "-journal"}));
    EXPECT_TRUE(names("file::memory:").empty());
    EXPECT_TRUE(names("postgresql://user@host/gaps").empty());
}

TEST_F(DatabaseFiles, ADatabaseThatKeepsNothingIsSaidToAndOthersAreNot) {
    for (const Spelling& spelling : kSpellings) {
        SCOPED_TRACE(spelling.url);
        // An empty text means the database is kept, so it must be empty exactly where the table
        // names a file.
        EXPECT_EQ(KeepsNothing(DatabaseUrl(spelling.url)).empty(), *spelling.file != '\0');
    }
    EXPECT_EQ(KeepsNothing(DatabaseUrl("postgresql://user@host/gaps")), "");
}

}  // namespace
}  // namespace morvane::host
