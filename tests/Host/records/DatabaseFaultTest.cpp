#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "DatabaseFaults.h"
#include "RecordFixture.h"

namespace morvane::host {
namespace {

using namespace std::chrono_literals;
using platform::Ref;
using testing::FullDisk;
using testing::OwnerPermissionsOnly;
using testing::PrivatePostgres;
using testing::SqliteLock;
using testing::TestDatabase;
using testing::Wire;

// Long enough for a lock that is let go at once, short enough for a test.
constexpr auto kShortBusyTimeout = 300ms;

// Where a fault is put in place: the database the host is to use, and what keeps the
// fault alive until it is cleared.
struct FaultSite {
    test::TempFolder folder;
    std::string url = (folder / "gaps.sqlite").string();
    std::unique_ptr<PrivatePostgres> server;
    std::optional<SqliteLock> lock;
    std::optional<OwnerPermissionsOnly> ownerOnly;
    std::optional<FullDisk> fullDisk;

    std::filesystem::path File() const { return url; }
    // A database with its tables and no record, as a host leaves a new file.
    void Create() const { GapDatabase(url).Read("/nothing"); }
};

enum class When { AtOpen, MidSession };

struct FaultCase {
    const char* name;
    TestDatabase::Backend backend;
    // Whether the fault is there when the drawing is opened, or comes after its
    // first record.
    When when;
    std::function<void(FaultSite&)> inflict;
    std::function<void(FaultSite&)> clear;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

const FaultCase kFaults[] = {
    {"SqliteLockedAtOpen", TestDatabase::Backend::Sqlite, When::AtOpen,
     [](FaultSite& site) { site.lock.emplace(site.url, true); },
     [](FaultSite& site) { site.lock.reset(); }},
    {"SqliteLockedMidSession", TestDatabase::Backend::Sqlite, When::MidSession,
     [](FaultSite& site) { site.lock.emplace(site.url, false); },
     [](FaultSite& site) { site.lock.reset(); }},
    {"SqliteReadOnlyFile", TestDatabase::Backend::Sqlite, When::AtOpen,
     [](FaultSite& site) {
         site.Create();
         std::filesystem::permissions(site.File(), std::filesystem::perms::owner_read);
         site.ownerOnly.emplace();
     },
     [](FaultSite& site) {
         site.ownerOnly.reset();
         std::filesystem::permissions(
             site.File(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
     }},
    {"SqliteFolderMissing", TestDatabase::Backend::Sqlite, When::AtOpen,
     [](FaultSite& site) { site.url = (site.folder / "not yet" / "gaps.sqlite").string(); },
     [](FaultSite& site) { std::filesystem::create_directories(site.File().parent_path()); }},
    {"SqliteCorruptFile", TestDatabase::Backend::Sqlite, When::AtOpen,
     [](FaultSite& site) {
         site.Create();
         std::filesystem::copy_file(site.File(), site.folder / "backup.sqlite");
         std::filesystem::remove(site.url + "-wal");
         std::filesystem::remove(site.url + "-shm");
         test::WriteFile(site.File(), std::string(8192, 'x'));
     },
     [](FaultSite& site) {
         std::filesystem::copy_file(site.folder / "backup.sqlite", site.File(),
                                    std::filesystem::copy_options::overwrite_existing);
     }},
    {"SqliteDiskFull", TestDatabase::Backend::Sqlite, When::MidSession,
     [](FaultSite& site) { site.fullDisk.emplace(); },
     [](FaultSite& site) { site.fullDisk.reset(); }},
    {"PostgresStoppedMidSessionAndStartedAgain", TestDatabase::Backend::Postgres, When::MidSession,
     [](FaultSite& site) { site.server->Stop(); }, [](FaultSite& site) { site.server->Start(); }},
    {"PostgresWrongPassword", TestDatabase::Backend::Postgres, When::AtOpen,
     [](FaultSite& site) { site.url = site.server->Url("not-the-password"); },
     [](FaultSite& site) { site.server->ChangePassword("not-the-password"); }},
    {"PostgresDatabaseMissing", TestDatabase::Backend::Postgres, When::AtOpen,
     [](FaultSite& site) {
         site.url = site.server->Url(PrivatePostgres::kPassword, "morvane_later");
     },
     [](FaultSite& site) { site.server->Execute("CREATE DATABASE morvane_later"); }},
};

class DatabaseFaults : public testing::RecordFixture,
                       public ::testing::WithParamInterface<FaultCase> {
  protected:
    void SetUp() override {
        if (GetParam().backend == TestDatabase::Backend::Postgres) {
            m_site.server = PrivatePostgres::Make();
            if (!m_site.server) {
                GTEST_SKIP() << "no PostgreSQL server of its own (scripts/test makes them)";
            }
            m_site.url = m_site.server->Url(PrivatePostgres::kPassword);
        }
    }

    std::map<std::string, Gaps> StoredNow() { return GapDatabase(m_site.url).Recorded(kPath); }

    FaultSite m_site;
};

// Every connector let go while the database fails is held back, and recorded exactly
// once, with what it held when last let go, at the first record after the fault clears.
TEST_P(DatabaseFaults, EveryConnectorLetGoDuringTheFaultIsRecordedOnceItClears) {
    const FaultCase& fault = GetParam();
    Wire w0("W0");
    Wire w1("W1");
    Wire w2("W2");
    Wire w3("W3");
    w0.store->AddGap(0, 0, 0.5, 0.5);
    w1.store->AddGap(1, 1, 1.5, 1.5);
    w2.store->AddGap(2, 2, 2.5, 2.5);
    w3.store->AddGap(3, 3, 3.5, 3.5);

    Ref<DatabaseServer> server;
    if (fault.when == When::MidSession) {
        server = ServerOn(m_site.url, kPath, kShortBusyTimeout);
        ASSERT_TRUE(Record(*server, w0)) << m_reporter.Reports().at(0).description;
    }
    fault.inflict(m_site);
    if (fault.when == When::AtOpen) {
        server = ServerOn(m_site.url, kPath, kShortBusyTimeout);
    }
    const std::size_t recordedBefore = server->Recorded().size();

    EXPECT_FALSE(Record(*server, w1));
    EXPECT_FALSE(Record(*server, w2));
    w1.store->AddGap(1.7, 1.7, 1.9, 1.9);
    EXPECT_FALSE(Record(*server, w1));

    ASSERT_EQ(server->Pending().size(), 2u);
    EXPECT_EQ(server->Pending()[0].mine, (ConnectorGaps{"W2", w2.store->Contents()}));
    EXPECT_EQ(server->Pending()[1].mine, (ConnectorGaps{"W1", w1.store->Contents()}));
    EXPECT_FALSE(server->Pending()[0].Conflicting());
    ASSERT_EQ(m_reporter.Reports().size(), 3u);
    for (const ErrorReport& report : m_reporter.Reports()) {
        EXPECT_EQ(report.procedure, "UpdateObject");
        EXPECT_NE(report.description.find("held back to be recorded again"), std::string::npos)
            << report.description;
    }
    EXPECT_EQ(server->Recorded().size(), recordedBefore);

    fault.clear(m_site);
    ASSERT_TRUE(Record(*server, w3)) << m_reporter.Reports().back().description;

    const RecordLog after(server->Recorded().begin() + recordedBefore, server->Recorded().end());
    EXPECT_EQ(after, (RecordLog{{"W2", w2.store->Contents()},
                                {"W1", w1.store->Contents()},
                                {"W3", w3.store->Contents()}}));
    EXPECT_TRUE(server->Pending().empty());
    auto stored = StoredNow();
    EXPECT_EQ(stored["W1"], w1.store->Contents());
    EXPECT_EQ(stored["W2"], w2.store->Contents());
    EXPECT_EQ(stored["W3"], w3.store->Contents());
    EXPECT_EQ(stored.count("W0"), fault.when == When::MidSession ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, DatabaseFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

class SqliteOpen : public testing::RecordFixture {
  protected:
    test::TempFolder m_folder;
    std::string m_file = (m_folder / "gaps.sqlite").string();
};

// Another process that holds the file a moment, as when it opens or closes it, is
// waited for: the read at open gets through and nothing is reported.
TEST_F(SqliteOpen, ALockHeldAMomentAtOpenIsWaitedOut) {
    std::optional<SqliteLock> lock(std::in_place, m_file, true);
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        lock.reset();
    });
    GapDatabase database(m_file, 2s);
    EXPECT_NO_THROW(database.Read(kPath));
    release.join();
}

// A file still in the rollback journal whose writer holds it (a program that is not the
// host, making it) refuses the switch to WAL at once, without the busy timeout's wait:
// the open tries again until the writer is done, and gives up, saying why, after the
// busy timeout.
TEST_F(SqliteOpen, AWriterHoldingANewFileIsWaitedForByOpeningAgain) {
    std::optional<SqliteLock> lock(std::in_place, m_file, false);
    std::thread release([&] {
        std::this_thread::sleep_for(300ms);
        lock.reset();
    });
    GapDatabase database(m_file, 5s);
    EXPECT_NO_THROW(database.Read(kPath));
    release.join();
}

TEST_F(SqliteOpen, AWriterThatNeverLetsGoFailsTheOpenAfterTheRetries) {
    SqliteLock lock(m_file, false);
    GapDatabase database(m_file, kShortBusyTimeout);
    const auto start = std::chrono::steady_clock::now();
    try {
        database.Read(kPath);
        FAIL() << "opened a locked file";
    } catch (const DatabaseError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot open the gap database " + m_file + ": "), std::string::npos)
            << message;
        EXPECT_NE(message.find("locked"), std::string::npos) << message;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, kShortBusyTimeout)
        << "given up without trying again";
}

// Records the host read fail at open; it shows the drawing's own gaps then. What the
// database holds must not be written over when it answers later.
TEST_F(SqliteOpen, AConnectorWhoseRecordWasNotReadIsNeverWrittenOver) {
    Wire theirs("W1");
    theirs.store->Replace({{9, 9, 9.5, 9.5}});
    Wire same("W2");
    same.store->Replace({{2, 2, 2.5, 2.5}});
    {
        auto other = ServerOn(m_file);
        ASSERT_TRUE(Record(*other, theirs));
        ASSERT_TRUE(Record(*other, same));
    }

    auto database = std::make_shared<GapDatabase>(m_file, kShortBusyTimeout);
    std::optional<SqliteLock> lock(std::in_place, m_file, true);
    EXPECT_THROW(database->Read(kPath), DatabaseError);
    // The drawing's own gaps: W2's as recorded, W1's not.
    auto server = std::make_shared<DatabaseServer>(
        database, m_document, kPath,
        [](const Ref<platform::IConnector>& connector) {
            return std::dynamic_pointer_cast<testing::FakeConnector>(connector)->id;
        },
        ReadRecords::Unread({{"W1", {{1, 1, 1.5, 1.5}}}, {"W2", {{2, 2, 2.5, 2.5}}}}));
    Wire mine("W1");
    mine.store->Replace({{1, 1, 1.5, 1.5}, {1.7, 1.7, 1.9, 1.9}});
    Wire mineToo("W2");
    mineToo.store->Replace({{2, 2, 2.5, 2.5}, {2.7, 2.7, 2.9, 2.9}});
    EXPECT_FALSE(Record(*server, mine));
    ASSERT_EQ(server->Pending().size(), 1u) << "held back until the database is read";
    lock.reset();

    EXPECT_FALSE(Record(*server, mineToo)) << "a conflict is reported";
    EXPECT_NE(m_reporter.Reports().back().description.find("conflict"), std::string::npos)
        << m_reporter.Reports().back().description;
    ASSERT_EQ(server->Pending().size(), 1u);
    EXPECT_EQ(server->Pending()[0].mine.connector, "W1");
    ASSERT_TRUE(server->Pending()[0].Conflicting());
    EXPECT_EQ(server->Pending()[0].theirs->gaps, theirs.store->Contents());
    auto stored = GapDatabase(m_file).Recorded(kPath);
    EXPECT_EQ(stored["W1"], theirs.store->Contents()) << "theirs is not written over";
    EXPECT_EQ(stored["W2"], mineToo.store->Contents())
        << "W2 was shown as recorded, so recording it is no conflict";
}

}  // namespace
}  // namespace morvane::host
