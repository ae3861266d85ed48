#include <gtest/gtest.h>

#include <chrono>

#include "Host/records/ChangeWatcher.h"
#include "Host/records/GapDatabase.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using std::chrono::milliseconds;
using testing::TestDatabase;

class Watching : public testing::OnEachBackend {
  protected:
    void SetUp() override {
        OnEachBackend::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Tests beside this one on the same PostgreSQL server notify of drawings of their
        // own, which must not be this one.
        m_document = (m_folder / "plant.json").string();
        // The tables are there before anyone watches, as for a drawing opened.
        GapDatabase(m_backing->Url()).Read(m_document);
    }

    void RecordElsewhere(const std::string& document) {
        GapDatabase other(m_backing->Url());
        auto recording = other.BeginRecording(document);
        const std::int64_t base = recording->Current("W1").revision;
        ASSERT_TRUE(recording->Write({"W1", {{0, 0, 1, 1}}}, base));
        recording->Commit();
    }

    testing::TempFolder m_folder;
    std::string m_document;
};

TEST_P(Watching, ARecordingOfTheDocumentIsNewsAndQuietIsNot) {
    ChangeWatcher watcher(DatabaseUrl(m_backing->Url()), m_document);
    // The first look is news: nobody listened before.
    EXPECT_TRUE(watcher.Wait(milliseconds(0)));
    EXPECT_FALSE(watcher.Wait(milliseconds(300)));
    RecordElsewhere(m_document);
    EXPECT_TRUE(watcher.Wait(milliseconds(2000)));
    EXPECT_FALSE(watcher.Wait(milliseconds(300)));
}

INSTANTIATE_TEST_SUITE_P(Backends, Watching,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

class WatchingPostgres : public Watching {};

TEST_P(WatchingPostgres, AnotherDocumentIsNoNewsAndALostConnectionIsSaidAndMadeAgain) {
    ChangeWatcher watcher(DatabaseUrl(m_backing->Url()), m_document);
    ASSERT_TRUE(watcher.Wait(milliseconds(0)));
    RecordElsewhere(m_document + ".another");
    EXPECT_FALSE(watcher.Wait(milliseconds(500)));

    ASSERT_EQ(m_backing->Count("SELECT count(*) FILTER (WHERE pg_terminate_backend(pid))"
                               " FROM pg_stat_activity WHERE query LIKE 'LISTEN%'"
                               " AND application_name = current_setting('application_name')"
                               " AND pid <> pg_backend_pid()"),
              1);
    EXPECT_THROW(
        {
            for (int k = 0; k < 20; ++k) {
                watcher.Wait(milliseconds(100));
            }
        },
        DatabaseError);
    // Back, it tells of changes, as what was recorded meanwhile was not heard.
    EXPECT_TRUE(watcher.Wait(milliseconds(0)));
    RecordElsewhere(m_document);
    EXPECT_TRUE(watcher.Wait(milliseconds(2000)));
}

INSTANTIATE_TEST_SUITE_P(Backends, WatchingPostgres,
                         ::testing::Values(TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
