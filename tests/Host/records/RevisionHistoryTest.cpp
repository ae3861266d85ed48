#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "Host/records/GapDatabase.h"
#include "Host/records/SchemaMigrations.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using testing::TestDatabase;

const std::string kDocument = "plant.json";
const Gap kFirst{0.1, 0.2, 0.30000000000000004, 0.2};
const Gap kSecond{1.0 / 3.0, 0.5, 0.4, 0.5};

class RevisionHistory : public testing::OnEachBackend {
  protected:
    // Records the connector's gaps over the revision it is at now, as `user`.
    std::int64_t Record(const std::string& user, const std::string& connector, const Gaps& gaps) {
        GapDatabase database(m_backing->Url());
        database.SetUser(user);
        auto recording = database.BeginRecording(kDocument);
        const std::int64_t base = recording->Current(connector).revision;
        const std::optional<std::int64_t> revision = recording->Write({connector, gaps}, base);
        recording->Commit();
        return revision.value_or(-1);
    }

    // Makes the tables a database had before its schema had a version, with one record.
    void WriteUnversionedDatabase() {
        m_backing->Execute(
            "CREATE TABLE connectors (document TEXT NOT NULL, connector TEXT NOT "
            "NULL, revision INTEGER NOT NULL, PRIMARY KEY (document, connector))");
        m_backing->Execute(
            "CREATE TABLE gaps (document TEXT NOT NULL, connector TEXT NOT NULL, position "
            "INTEGER NOT NULL, x1 DOUBLE PRECISION NOT NULL, y1 DOUBLE PRECISION NOT NULL, x2 "
            "DOUBLE PRECISION NOT NULL, y2 DOUBLE PRECISION NOT NULL, PRIMARY KEY (document, "
            "connector, position), FOREIGN KEY (document, connector) REFERENCES connectors "
            "(document, connector) ON DELETE CASCADE)");
        m_backing->Execute("INSERT INTO connectors VALUES ('plant.json', 'W1', 3)");
        m_backing->Execute("INSERT INTO gaps VALUES ('plant.json', 'W1', 1, 0.1, 0.2, 0.3, 0.2)");
        m_backing->Execute("INSERT INTO gaps VALUES ('plant.json', 'W1', 2, 0.5, 0.2, 0.6, 0.2)");
    }
};

TEST_P(RevisionHistory, EveryRecordingIsARevisionInOrderWithItsAuthorTimeAndGapsBeforeAndAfter) {
    ASSERT_EQ(Record("ada", "W1", {kFirst}), 1);
    ASSERT_EQ(Record("ben", "W2", {kSecond}), 1);
    ASSERT_EQ(Record("ben", "W1", {kFirst, kSecond}), 2);
    ASSERT_EQ(Record("ada", "W1", {}), 3);

    GapDatabase database(m_backing->Url());
    const std::vector<Revision> history = database.History(kDocument);
    ASSERT_EQ(history.size(), 4u);
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    struct Expected {
        std::string connector;
        std::int64_t revision;
        std::string author;
        Gaps before;
        Gaps after;
    };
    const Expected expected[] = {{"W1", 1, "ada", {}, {kFirst}},
                                 {"W2", 1, "ben", {}, {kSecond}},
                                 {"W1", 2, "ben", {kFirst}, {kFirst, kSecond}},
                                 {"W1", 3, "ada", {kFirst, kSecond}, {}}};
    for (std::size_t k = 0; k < history.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(history[k].connector, expected[k].connector);
        EXPECT_EQ(history[k].revision, expected[k].revision);
        EXPECT_EQ(history[k].sequence, static_cast<std::int64_t>(k + 1));
        EXPECT_EQ(history[k].author, expected[k].author);
        ASSERT_TRUE(history[k].time);
        EXPECT_TRUE(std::regex_match(*history[k].time, iso)) << *history[k].time;
        EXPECT_EQ(history[k].before, expected[k].before);
        EXPECT_EQ(history[k].after, expected[k].after);
    }
    EXPECT_LE(history.front().time, history.back().time);
    EXPECT_EQ(database.LatestChange(kDocument), 4);
    EXPECT_EQ(database.LatestChange("another.json"), 0);

    const std::vector<Revision> ofW1 = database.History(
        kDocument, HistoryFilter{.connector = "W1", .afterSequence = -1, .since = {}});
    EXPECT_EQ(ofW1.size(), 3u);
    const std::vector<Revision> sinceTwo = database.History(
        kDocument, HistoryFilter{.connector = {}, .afterSequence = 2, .since = {}});
    ASSERT_EQ(sinceTwo.size(), 2u);
    EXPECT_EQ(sinceTwo.front().sequence, 3);
    EXPECT_TRUE(database
                    .History(kDocument, HistoryFilter{.connector = {},
                                                      .afterSequence = -1,
                                                      .since = "9999-01-01T00:00:00.000Z"})
                    .empty());
    EXPECT_EQ(database
                  .History(kDocument, HistoryFilter{.connector = {},
                                                    .afterSequence = -1,
                                                    .since = "2000-01-01T00:00:00.000Z"})
                  .size(),
              4u);
}

TEST_P(RevisionHistory, AnOldRevisionsGapsCanBeReadBackAndAnUnknownOneIsNone) {
    Record("ada", "W1", {kFirst});
    Record("ada", "W1", {});
    GapDatabase database(m_backing->Url());
    auto recording = database.BeginRecording(kDocument);
    EXPECT_EQ(recording->GapsAt("W1", 1), Gaps{kFirst});
    EXPECT_EQ(recording->GapsAt("W1", 2), Gaps{});
    EXPECT_EQ(recording->GapsAt("W1", 3), std::nullopt);
    EXPECT_EQ(recording->GapsAt("W9", 1), std::nullopt);
}

TEST_P(RevisionHistory, ADatabaseOfTheSchemaBeforeVersionsUpgradesOnOpenAndKeepsEveryRecord) {
    WriteUnversionedDatabase();
    GapDatabase database(m_backing->Url());
    const DocumentRecords records = database.Read(kDocument);
    const Gaps kept = {{0.1, 0.2, 0.3, 0.2}, {0.5, 0.2, 0.6, 0.2}};
    EXPECT_EQ(records, (DocumentRecords{{"W1", {3, kept}}}));
    EXPECT_EQ(m_backing->Count("SELECT MAX(version) FROM schema_version"), LatestSchemaVersion());

    // What it held becomes the first revision known, of no known author.
    const std::vector<Revision> history = database.History(kDocument);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].revision, 3);
    EXPECT_EQ(history[0].author, std::nullopt);
    EXPECT_EQ(history[0].after, kept);

    ASSERT_EQ(Record("ada", "W1", {}), 4);
    const std::vector<Revision> later = GapDatabase(m_backing->Url()).History(kDocument);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1].before, kept);
}

TEST_P(RevisionHistory, ADatabaseOfANewerSchemaIsRefusedByNameAndLeftAsItIs) {
    Record("ada", "W1", {kFirst});
    m_backing->Execute("UPDATE schema_version SET version = 99");
    GapDatabase database(m_backing->Url());
    try {
        database.Read(kDocument);
        FAIL() << "a newer schema was read";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(database.Name()));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("schema version 99"));
    }
    EXPECT_THROW(database.BeginRecording(kDocument), DatabaseError);
    EXPECT_EQ(m_backing->Count("SELECT COUNT(*) FROM revisions"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RevisionHistory,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
