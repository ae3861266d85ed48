/*
 * Tests how connector gaps travel from a store through the record objects into the database and
 * back, mostly on SQLite and PostgreSQL alike. A record is made by querying the lookup for the
 * document and the connector, then calling BeginUpdate, Update and EndUpdate in that order. The
 * tests then compare three places: what the database holds, what the server logs as recorded, and
 * what it holds back as pending. Failures, conflicts between two servers on one database, and odd
 * ids or rows must lose no gap in the store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "Host/records/DatabaseServer.h"
#include "Host/session/ErrorReporter.h"
#include "HostFakes.h"
#include "RecordFixture.h"
#include "TestDatabase.h"
#include "platform/ErrorConvention.h"
#include "platform/Reference.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

using platform::AutomationError;
using platform::Ref;
using testing::TestDatabase;

using testing::RecordFixture;
using testing::Wire;

class RecordProtocol : public RecordFixture,
                       public ::testing::WithParamInterface<TestDatabase::Backend> {
  protected:
    void SetUp() override { Open(GetParam()); }
};

TEST_P(RecordProtocol, RecordsTheGapsAsTheStoreHoldsThemWhenTheRecordIsWritten) {
    Wire wire("W1");
    // 1/3 has no exact decimal form and -2.5e-300 is near the small end of the range, so a value
    // shortened on its way through the database would not compare equal.
    wire.store->AddGap(0.1, 0.2, 1.0 / 3.0, -2.5e-300);
    auto lookup = m_server->RecordLookup();
    auto connectorRecord = platform::As<platform::IConnectorRecord>(lookup->Query(wire.connector));
    auto documentRecord = platform::As<platform::IDocumentRecord>(lookup->Query(m_document));
    // Added after the connector record was queried: a record that copied the gaps at that moment
    // would write one gap instead of two. The values are the largest double, negative zero, the
    // smallest positive double, and a neighbour of 0.3 that takes 17 digits to tell apart.
    wire.store->AddGap(std::numeric_limits<double>::max(), -0.0, 5e-324, 0.30000000000000004);

    std::int32_t written = 0;
    documentRecord->BeginUpdate();
    documentRecord->Update(connectorRecord, written);
    EXPECT_TRUE(Stored().empty()) << "visible before EndUpdate";
    documentRecord->EndUpdate();

    // Update hands back the number of gaps, not of connectors: one from before the query and one
    // from after it.
    EXPECT_EQ(written, 2);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored["W1"], wire.store->Contents());
    ASSERT_EQ(m_server->Recorded().size(), 1u);
    EXPECT_EQ(m_server->Recorded()[0], (ConnectorGaps{"W1", wire.store->Contents()}));
}

TEST_P(RecordProtocol, ANewRecordReplacesTheOldOneAndAHealedConnectorKeepsAnEmptyRecord) {
    Wire w1("W1");
    Wire w2("W2");
    w1.store->Replace({{0, 0, 1, 1}, {2, 2, 3, 3}, {4, 4, 5, 5}});
    w2.store->Replace({{7, 7, 8, 8}});
    ASSERT_TRUE(Record(w1));
    ASSERT_TRUE(Record(w2));

    // Gaps are counted from 1, so this takes out the middle one, {2, 2, 3, 3}.
    w1.store->RemoveGap(2);
    ASSERT_TRUE(Record(w1));
    EXPECT_EQ(Stored()["W1"], (Gaps{{0, 0, 1, 1}, {4, 4, 5, 5}}));

    w1.store->RemoveAll();
    ASSERT_TRUE(Record(w1));
    auto stored = Stored();
    // Asked before the map is indexed, because operator[] would add an empty entry and make a
    // missing record look like a healed one.
    ASSERT_EQ(stored.count("W1"), 1u) << "a healed connector must stay recorded, with no gaps";
    EXPECT_TRUE(stored["W1"].empty());
    EXPECT_EQ(stored["W2"], (Gaps{{7, 7, 8, 8}}));
    EXPECT_TRUE(m_reporter.Reports().empty());
}

TEST_P(RecordProtocol, RecordsSurviveAReopenAndBelongToTheirDocument) {
    Wire wire("W1");
    wire.store->AddGap(1.5, 2.5, 3.5, 4.5);
    ASSERT_TRUE(Record(wire));
    // The server goes first, so what is read next must come from the database.
    m_server.reset();

    EXPECT_EQ(Stored(kPath), (std::map<std::string, Gaps>{{"W1", {{1.5, 2.5, 3.5, 4.5}}}}));
    EXPECT_TRUE(Stored("/drawings/other.json").empty());
}

TEST_P(RecordProtocol, ARecordLeftWithoutEndUpdateLeavesNothing) {
    Wire wire("W1");
    wire.store->AddGap(1, 2, 3, 4);
    {
        // The record objects end with this block while the update is still open, which must drop
        // what Update has written.
        auto lookup = m_server->RecordLookup();
        auto documentRecord = platform::As<platform::IDocumentRecord>(lookup->Query(m_document));
        std::int32_t ignored = 0;
        documentRecord->BeginUpdate();
        documentRecord->Update(
            platform::As<platform::IConnectorRecord>(lookup->Query(wire.connector)), ignored);
    }
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(m_server->Recorded().empty());
    // Made on the same server, so an update left open by the block above would get in its way.
    ASSERT_TRUE(Record(wire)) << "the connection must be usable after the dropped record";
    EXPECT_EQ(Stored()["W1"], wire.store->Contents());
}

TEST_P(RecordProtocol, AFailureInsideTheTransactionRollsBackReportsOnceAndLosesNoGap) {
    Wire w1("W1");
    w1.store->AddGap(1, 1, 2, 2);
    ASSERT_TRUE(Record(w1));
    Wire w2("W2");
    w2.store->AddGap(3, 3, 4, 4);
    w1.store->AddGap(5, 5, 6, 6);

    // The connector's row is still accepted and its gaps are not, so the failure comes midway
    // through the transaction. W2 is new and W1 has an older record, which covers both a first
    // record and a replacement.
    m_database->RefuseGaps();
    EXPECT_FALSE(Record(w2));
    EXPECT_FALSE(Record(w1));
    m_database->AcceptGaps();

    ASSERT_EQ(m_reporter.Reports().size(), 2u) << "one report for each failed record";
    EXPECT_EQ(m_reporter.Reports()[0].procedure, "UpdateObject");
    EXPECT_NE(m_reporter.Reports()[0].description.find("W2"), std::string::npos);
    EXPECT_EQ(w2.store->Contents(), (Gaps{{3, 3, 4, 4}}));
    EXPECT_EQ(w1.store->Count(), 2);
    // W1 must come back with its old single gap, and W2 must not appear, not even as an empty
    // record.
    EXPECT_EQ(Stored(), (std::map<std::string, Gaps>{{"W1", {{1, 1, 2, 2}}}}))
        << "the connector rows written before the failure must be rolled back";
    // The one entry is W1's first record; a record rolled back is not logged.
    EXPECT_EQ(m_server->Recorded().size(), 1u);

    ASSERT_TRUE(Record(w2));
    ASSERT_TRUE(Record(w1));
    EXPECT_EQ(Stored()["W2"], w2.store->Contents());
    EXPECT_EQ(Stored()["W1"], w1.store->Contents());
}

TEST_P(RecordProtocol, ADatabaseThatIsAwayIsReportedOnceAndLosesNoGap) {
    auto away = ServerOn(m_database->AwayUrl());
    Wire wire("W1");
    wire.store->Replace({{1, 2, 3, 4}, {5, 6, 7, 8}});

    // The server could be made although its database is out of reach; the failure shows at the
    // record, once.
    EXPECT_FALSE(Record(*away, wire));

    ASSERT_EQ(m_reporter.Reports().size(), 1u);
    EXPECT_EQ(m_reporter.Reports()[0].number,
              static_cast<std::int32_t>(platform::ErrorNumber::AutomationFailure));
    EXPECT_EQ(wire.store->Contents(), (Gaps{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_TRUE(away->Recorded().empty());
}

TEST_P(RecordProtocol, IdsAndPathsWithQuotesAndSemicolonsAreStoredAsData) {
    // Pasted into a statement, this path and the ids below would end their literal and start a
    // statement of their own.
    const std::string path = "/drawings/it's; \"odd\"'); DROP TABLE connectors; --.json";
    auto server = ServerOn(m_database->Url(), path);
    Wire wire("W1'); DELETE FROM gaps; --");
    Wire quoted("\"W2\";");
    wire.store->AddGap(1, 2, 3, 4);
    quoted.store->AddGap(5, 6, 7, 8);

    ASSERT_TRUE(Record(*server, wire));
    ASSERT_TRUE(Record(*server, quoted));
    // The same id once more: it must find its own row again and leave the other connector's alone.
    ASSERT_TRUE(Record(*server, wire));

    EXPECT_EQ(Stored(path), (std::map<std::string, Gaps>{{wire.connector->id, {{1, 2, 3, 4}}},
                                                         {quoted.connector->id, {{5, 6, 7, 8}}}}));
}

// Two users (two hosts, two connections) with the same drawing open on one database.
TEST_P(RecordProtocol, ARecordMadeByAnotherUserAfterItWasReadIsAConflictAndNothingIsLost) {
    // Both servers are opened before either records, so m_server still takes W1 for unrecorded
    // when its turn comes.
    auto other = ServerOn(m_database->Url());
    Wire mine("W1");
    Wire theirs("W1");
    mine.store->Replace({{1, 1, 2, 2}});
    theirs.store->Replace({{3, 3, 4, 4}});

    ASSERT_TRUE(Record(*other, theirs));
    EXPECT_FALSE(Record(mine));

    ASSERT_EQ(m_reporter.Reports().size(), 1u);
    EXPECT_NE(m_reporter.Reports()[0].description.find("conflict: someone else recorded W1"),
              std::string::npos)
        << m_reporter.Reports()[0].description;
    EXPECT_EQ(Stored()["W1"], theirs.store->Contents()) << "theirs is not written over";
    EXPECT_EQ(mine.store->Contents(), (Gaps{{1, 1, 2, 2}})) << "mine stays in the store";
    ASSERT_EQ(m_server->Pending().size(), 1u);
    const PendingRecord& held = m_server->Pending()[0];
    EXPECT_EQ(held.mine, (ConnectorGaps{"W1", mine.store->Contents()}));
    // A held record carries their gaps beside mine when it conflicts; `theirs` is read only after
    // this check.
    ASSERT_TRUE(held.Conflicting());
    EXPECT_EQ(held.theirs->gaps, theirs.store->Contents());
    EXPECT_FALSE(m_server->Retryable()) << "a conflict waits for a decision";

    // Another record does not decide it: the conflict stays as it was.
    Wire w2("W2");
    ASSERT_TRUE(Record(w2));
    EXPECT_EQ(Stored()["W1"], theirs.store->Contents());
    ASSERT_EQ(m_server->Pending().size(), 1u);

    // Keep mine: recorded over theirs; now the other user is the one in conflict.
    m_server->KeepMine("W1");
    // The decision makes the held record retryable, and RecordPending then writes it.
    EXPECT_TRUE(m_server->Retryable());
    m_server->RecordPending();
    EXPECT_TRUE(m_server->Pending().empty());
    EXPECT_EQ(Stored()["W1"], mine.store->Contents());
    // The other server last knew its own {3, 3, 4, 4}, but the database now holds {1, 1, 2, 2}, so
    // its next record meets a change it has not read.
    theirs.store->AddGap(5, 5, 6, 6);
    EXPECT_FALSE(Record(*other, theirs));
    ASSERT_EQ(other->Pending().size(), 1u);
    EXPECT_EQ(other->Pending()[0].theirs->gaps, mine.store->Contents());

    // Take theirs: the other user gives up its own and may record again afterwards.
    EXPECT_EQ(other->TakeTheirs("W1"), mine.store->Contents());
    EXPECT_TRUE(other->Pending().empty());
    // Taking theirs also moves the other server on to the stored revision. If it did not, this
    // record would be a conflict again.
    theirs.store->Replace({{7, 7, 8, 8}});
    EXPECT_TRUE(Record(*other, theirs));
    EXPECT_EQ(Stored()["W1"], (Gaps{{7, 7, 8, 8}}));
}

TEST_P(RecordProtocol, TwoUsersWhoRecordTheSameGapsAreNoConflict) {
    auto other = ServerOn(m_database->Url());
    Wire mine("W1");
    Wire theirs("W1");
    mine.store->Replace({{1, 1, 2, 2}});
    theirs.store->Replace({{1, 1, 2, 2}});

    ASSERT_TRUE(Record(*other, theirs));
    ASSERT_TRUE(Record(mine));
    // A second change is what shows the revision: a server that had accepted the equal gaps but
    // kept its old revision would see a conflict here, though nobody has recorded since.
    mine.store->AddGap(3, 3, 4, 4);
    ASSERT_TRUE(Record(mine)) << "mine is read at their revision from now on";

    EXPECT_TRUE(m_reporter.Reports().empty());
    EXPECT_EQ(Stored()["W1"], mine.store->Contents());
}

// A host that opens the drawing again: W1 recorded, W2 with a gap of the drawing's own.
TEST_P(RecordProtocol, AConnectorLetGoAsItWasReadLeavesTheDatabaseUntouched) {
    Wire first("W1");
    first.store->Replace({{1, 1, 2, 2}});
    ASSERT_TRUE(Record(first));
    m_server.reset();
    // The last argument gives the gaps the drawing itself holds: W2 has one there but no row in
    // the database.
    auto reopened =
        ServerOn(m_database->Url(), kPath, GapDatabase::kBusyTimeout, {{"W2", {{3, 3, 4, 4}}}});
    Wire w1("W1");
    Wire w2("W2");
    Wire w3("W3");
    w1.store->Replace({{1, 1, 2, 2}});
    w2.store->Replace({{3, 3, 4, 4}});
    // Only SQLite has a file whose bytes can be compared. On PostgreSQL both texts are empty, and
    // the comparison of the records read before and after carries the test.
    auto file = [&] {
        return GetParam() == TestDatabase::Backend::Sqlite ? test::ReadFile(m_database->Url())
                                                           : std::string();
    };
    const DocumentRecords before = GapDatabase(m_database->Url()).Read(kPath);
    const std::string fileBefore = file();

    // As read, and gapped and healed back to as read.
    for (const Wire* wire : {&w1, &w2, &w3}) {
        // W1 equals its row, W2 equals the drawing's own gap, and W3 has neither gaps nor a row,
        // so there is nothing to write for any of them.
        ASSERT_TRUE(Record(*reopened, *wire));
    }
    w3.store->AddGap(5, 5, 6, 6);
    // The gap comes and goes between two releases, so the server never sees it.
    w3.store->RemoveAll();
    ASSERT_TRUE(Record(*reopened, w3));
    EXPECT_EQ(GapDatabase(m_database->Url()).Read(kPath), before);
    EXPECT_EQ(file(), fileBefore) << "nothing to record writes nothing";
    std::vector<std::string> logged;
    for (const ConnectorGaps& record : reopened->Recorded()) {
        logged.push_back(record.connector);
    }
    // The log follows releases, not writes: W3 was let go twice and stands there twice.
    EXPECT_EQ(logged, (std::vector<std::string>{"W1", "W2", "W3", "W3"}))
        << "recorded as the database holds them";

    // Healing the drawing's own gap changes what a reopen shows: that is recorded.
    w2.store->RemoveAll();
    // W2 has no row yet, but having no gaps now differs from the drawing's {3, 3, 4, 4}. Without
    // an empty record, a reopen would show that gap again.
    ASSERT_TRUE(Record(*reopened, w2));
    reopened.reset();
    const auto stored = Stored();
    ASSERT_EQ(stored.count("W2"), 1u);
    EXPECT_TRUE(stored.at("W2").empty());
    EXPECT_EQ(stored.at("W1"), (Gaps{{1, 1, 2, 2}}));
    EXPECT_TRUE(m_reporter.Reports().empty());
}

// Written by hand or by another program: what each backend lets a row hold that is no
// finite number.
TEST_P(RecordProtocol, ARowReadBackThatIsNotFourFiniteNumbersIsNamedAndLeftOut) {
    Wire wire("W1");
    for (int k = 0; k < 5; ++k) {
        // Gap k runs from (k, 0) to (k + 0.5, 0), so a gap read back tells which one it was.
        wire.store->AddGap(k, 0, k + 0.5, 0);
    }
    ASSERT_TRUE(Record(wire));
    // SQLite keeps text and blobs in a numeric column and reads 1e999, too large for a double, as
    // infinity. PostgreSQL refuses these but has infinities and NaN as values of the type.
    const std::vector<std::string> faults =
        GetParam() == TestDatabase::Backend::Sqlite
            ? std::vector<std::string>{"x1 = 'abc'", "y1 = X'01'", "x2 = 1e999", "y2 = -1e999"}
            : std::vector<std::string>{"x1 = 'Infinity'", "y1 = '-Infinity'", "x2 = 'NaN'"};
    // Positions count from 1 and the first gap is left whole, so fault k goes to position k + 2: 2
    // to 5 on SQLite, 2 to 4 on PostgreSQL.
    for (std::size_t k = 0; k < faults.size(); ++k) {
        m_database->Execute("UPDATE gaps SET " + faults[k] +
                            " WHERE position = " + std::to_string(k + 2));
    }

    GapDatabase database(m_database->Url());
    const auto recorded = database.Recorded(kPath);

    Gaps kept{{0, 0, 0.5, 0}};
    std::vector<std::string> named;
    for (std::size_t k = 0; k < faults.size(); ++k) {
        named.push_back("connector W1: gap " + std::to_string(k + 2) +
                        " is not four finite numbers");
    }
    // Adds the gaps behind the last spoiled one. With SQLite's four faults k starts at 5 and
    // nothing is added; with PostgreSQL's three it starts at 4 and {4, 0, 4.5, 0} is kept.
    for (int k = static_cast<int>(faults.size()) + 1; k < 5; ++k) {
        kept.push_back({static_cast<double>(k), 0, k + 0.5, 0});
    }
    EXPECT_EQ(recorded, (std::map<std::string, Gaps>{{"W1", kept}}));
    // Named in the order of their positions, whichever of the four values is at fault.
    EXPECT_EQ(database.LeftOut(), named);
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordProtocol,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

// On SQLite alone, because the first test brings the database back by making the folder its path
// lies in.
class RecordProtocolOnSqlite : public RecordFixture {
  protected:
    void SetUp() override { Open(TestDatabase::Backend::Sqlite); }
};

TEST_F(RecordProtocolOnSqlite, ADatabaseThatComesBackRecordsTheConnectorAtItsNextRelease) {
    std::filesystem::path away = m_database->AwayUrl();
    auto server = ServerOn(away.string());
    Wire wire("W1");
    wire.store->AddGap(1, 2, 3, 4);
    EXPECT_FALSE(Record(*server, wire));

    // With the folder there, SQLite can create the file itself. The same server object must get
    // through, without being opened again.
    std::filesystem::create_directories(away.parent_path());
    wire.store->AddGap(5, 6, 7, 8);
    EXPECT_TRUE(Record(*server, wire));

    // The one report is from the failed release; the successful one adds none.
    EXPECT_EQ(m_reporter.Reports().size(), 1u);
    EXPECT_EQ(GapDatabase(away.string()).Recorded(kPath)["W1"], wire.store->Contents());
}

TEST_F(RecordProtocolOnSqlite, TheLookupAnswersOnlyTheDocumentAndItsConnectors) {
    auto lookup = m_server->RecordLookup();
    // The first stranger is a document too, but not the one served: the lookup has to go by the
    // object, not by its type.
    for (const Ref<platform::Object>& stranger :
         {Ref<platform::Object>(std::make_shared<testing::FakeDocument>()),
          Ref<platform::Object>(std::make_shared<testing::FakeGraphic>())}) {
        try {
            lookup->Query(stranger);
            FAIL() << "a record for an object the host does not know";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.Number(), 13);
        }
    }
}

TEST_F(RecordProtocolOnSqlite, UpdateAndEndUpdateNeedBeginUpdate) {
    Wire wire("W1");
    auto lookup = m_server->RecordLookup();
    auto documentRecord = platform::As<platform::IDocumentRecord>(lookup->Query(m_document));
    std::int32_t ignored = 0;
    try {
        // Update without BeginUpdate must be refused and must not open a transaction by itself, or
        // the EndUpdate below would have something to end.
        documentRecord->Update(
            platform::As<platform::IConnectorRecord>(lookup->Query(wire.connector)), ignored);
        FAIL();
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 5);
    }
    EXPECT_THROW(documentRecord->EndUpdate(), AutomationError);
    EXPECT_TRUE(Stored().empty());
}

class RecordProtocolOnPostgres : public RecordFixture {
  protected:
    void SetUp() override { Open(TestDatabase::Backend::Postgres); }
};

TEST_F(RecordProtocolOnPostgres, AConnectionClosedByTheServerIsMadeAgainWithoutAReport) {
    Wire wire("W1");
    wire.store->AddGap(1, 2, 3, 4);
    ASSERT_TRUE(Record(wire));

    // The WHERE clause picks the rows first, so connections are ended only where the application
    // name matches this one's, and the connection that asks is spared. The count is the number of
    // connections ended.
    ASSERT_EQ(m_database->Count("SELECT count(*) FILTER (WHERE pg_terminate_backend(pid))"
                                " FROM pg_stat_activity"
                                " WHERE application_name = current_setting('application_name')"
                                " AND pid <> pg_backend_pid()"),
              1)
        << "the server's connection should have been closed";
    // A new gap gives the next release something to write, so it cannot succeed without a working
    // connection.
    wire.store->AddGap(5, 6, 7, 8);

    EXPECT_TRUE(Record(wire));
    EXPECT_TRUE(m_reporter.Reports().empty());
    EXPECT_EQ(Stored()["W1"], wire.store->Contents());
}

}  // namespace
}  // namespace morvane::host
