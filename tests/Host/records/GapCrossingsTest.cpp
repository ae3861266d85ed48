/*
 * Checks which crossing a gap is taken to be made for, and how that is kept in the database. The
 * parameterised cases give CrossingsOf some gaps, a fixed list of crossings and what was recorded
 * earlier, and compare one optional crossing for each gap. The schema test writes a version 3
 * database with plain SQL, opens it through GapDatabase, and checks that the old records survive
 * the upgrade and that new crossings can be stored beside them. It runs once on SQLite and once on
 * Postgres.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Host/records/GapCrossings.h"
#include "Host/records/GapDatabase.h"
#include "Host/records/SchemaMigrations.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using testing::TestDatabase;

// A gap of W1 along y = 0 about x = 0.5, where W2 crosses; W3 crosses inside it too,
// further from its middle, and W4 outside it.
const Gap kGap{0.497, 0, 0.503, 0};
// Spans x from 0.097 to 0.103, where none of the crossings below lies, so only a recorded crossing
// can give it one.
const Gap kManual{0.097, 0, 0.103, 0};
// The middle of kGap is 0.5, so W2 is 0.0001 away and W3 0.0005. W3 stands first in the list, so a
// result of W2 shows that distance decides and not list order.
const std::vector<CrossingPoint> kCrossings{
    {"W3", {0.4995, 0}, 0.4995}, {"W2", {0.5001, 0}, 0.5001}, {"W4", {0.6, 0}, 0.6}};

// The expected list runs parallel to the gaps, with nullopt where a gap has no crossing. The
// recorded list pairs a gap with the crossing stored for it, which may itself be nullopt.
struct Case {
    const char* name;
    Gaps gaps;
    CrossedGaps recorded;
    GapCrossings expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class CrossingsOfGaps : public ::testing::TestWithParam<Case> {};

TEST_P(CrossingsOfGaps, AreTheRecordedOnesOrTheNearestInsideEachGap) {
    EXPECT_EQ(CrossingsOf(GetParam().gaps, kCrossings, GetParam().recorded), GetParam().expected);
}

// Together the cases fix an order of preference. A recorded object that still crosses inside the
// gap wins even if another is nearer: W3 recorded at 0.2 comes back at 0.4995, although W2 is
// closer to the middle. Failing that, the nearest crossing inside is taken, then the recorded one
// as it was, and last nothing. The ends of a gap may come in either order.
INSTANTIATE_TEST_SUITE_P(
    Gaps, CrossingsOfGaps,
    ::testing::Values(
        Case{"NearestTheMiddleOfTwoInside", {kGap}, {}, {GapCrossing{"W2", 0.5001}}},
        Case{"NoneOverNoCrossing", {kManual}, {}, {std::nullopt}},
        // Recorded over W9, which no longer crosses there: what it was made for stays.
        Case{"RecordedOverNoCrossingNowKeepsItsCrossing",
             {kManual},
             {{kManual, GapCrossing{"W9", 0.2}}},
             {GapCrossing{"W9", 0.2}}},
        Case{"RecordedStillCrossedKeepsItsObjectAtItsPlaceNow",
             {kGap},
             {{kGap, GapCrossing{"W3", 0.2}}},
             {GapCrossing{"W3", 0.4995}}},
        // A gap moved to where another was: it is for the crossing it lies over.
        Case{"RecordedOverAnotherCrossingNowTakesThatOne",
             {kGap},
             {{kGap, GapCrossing{"W9", 0.2}}},
             {GapCrossing{"W2", 0.5001}}},
        // Recorded before gaps kept their crossings: worked out as a new one.
        Case{"RecordedWithNoneIsWorkedOut",
             {kGap},
             {{kGap, std::nullopt}},
             {GapCrossing{"W2", 0.5001}}},
        Case{"ReversedEnds", {{0.503, 0, 0.497, 0}}, {}, {GapCrossing{"W2", 0.5001}}}),
    [](const auto& info) { return std::string(info.param.name); });

class CrossingsSchema : public testing::OnEachBackend {
  protected:
    // The tables and records of a database written by the program before gaps kept their
    // crossings: schema version 3.
    void WriteVersionThreeDatabase() {
        // The order matters: gaps has a foreign key to connectors, so that table and its rows come
        // first. The rows must also agree with each other: W1 is at revision 2 and W2 at 1, which
        // makes three revisions and a last sequence of 3. The text in each revision holds the gaps
        // as they stood after it.
        for (const char* statement : {
                 "CREATE TABLE connectors (document TEXT NOT NULL, connector TEXT NOT NULL,"
                 " revision INTEGER NOT NULL, PRIMARY KEY (document, connector))",
                 "CREATE TABLE gaps (document TEXT NOT NULL, connector TEXT NOT NULL,"
                 " position INTEGER NOT NULL, x1 DOUBLE PRECISION NOT NULL,"
                 " y1 DOUBLE PRECISION NOT NULL, x2 DOUBLE PRECISION NOT NULL,"
                 " y2 DOUBLE PRECISION NOT NULL, PRIMARY KEY (document, connector, position),"
                 " FOREIGN KEY (document, connector) REFERENCES connectors (document, connector)"
                 " ON DELETE CASCADE)",
                 "CREATE TABLE drawing_changes (document TEXT NOT NULL PRIMARY KEY,"
                 " sequence INTEGER NOT NULL)",
                 "CREATE TABLE revisions (document TEXT NOT NULL, connector TEXT NOT NULL,"
                 " revision INTEGER NOT NULL, sequence INTEGER NOT NULL, author TEXT,"
                 " recorded_at TEXT, gaps TEXT NOT NULL,"
                 " PRIMARY KEY (document, connector, revision))",
                 "CREATE INDEX revisions_by_change ON revisions (document, sequence)",
                 "CREATE TABLE import_options (document TEXT NOT NULL PRIMARY KEY,"
                 " options TEXT NOT NULL)",
                 "CREATE TABLE schema_version (version INTEGER NOT NULL)",
                 "INSERT INTO schema_version VALUES (3)",
                 "INSERT INTO connectors VALUES ('plan', 'W1', 2)",
                 "INSERT INTO connectors VALUES ('plan', 'W2', 1)",
                 "INSERT INTO gaps VALUES ('plan', 'W1', 1, 0.497, 0, 0.503, 0)",
                 "INSERT INTO gaps VALUES ('plan', 'W1', 2, 0.097, 0, 0.103, 0)",
                 "INSERT INTO gaps VALUES ('plan', 'W2', 1, 0.2, 0.1, 0.2, 0.3)",
                 "INSERT INTO drawing_changes VALUES ('plan', 3)",
                 "INSERT INTO revisions VALUES ('plan', 'W1', 1, 1, 'ann',"
                 " '2027-01-02T10:00:00.000Z', '[[0.497,0.0,0.503,0.0]]')",
                 "INSERT INTO revisions VALUES ('plan', 'W2', 1, 2, 'ann',"
                 " '2027-01-02T10:00:00.000Z', '[[0.2,0.1,0.2,0.3]]')",
                 "INSERT INTO revisions VALUES ('plan', 'W1', 2, 3, 'bob',"
                 " '2027-01-02T11:00:00.000Z', '[[0.497,0.0,0.503,0.0],[0.097,0.0,0.103,0.0]]')",
                 "INSERT INTO import_options VALUES ('plan', '{\"units\":\"mm\"}')",
             }) {
            m_backing->Execute(statement);
        }
    }
};

TEST_P(CrossingsSchema, AVersionThreeDatabaseUpgradesOnOpenAndKeepsEveryRecord) {
    // This has to come before the GapDatabase is made, because opening it is what starts the
    // upgrade.
    WriteVersionThreeDatabase();
    GapDatabase database(m_backing->Url());
    const DocumentRecords records = database.Read("plan");
    EXPECT_EQ(m_backing->Count("SELECT MAX(version) FROM schema_version"), LatestSchemaVersion());
    // The literal pins the version, so adding a migration makes this test fail until the number is
    // changed.
    EXPECT_EQ(LatestSchemaVersion(), 4);
    EXPECT_EQ(records, (DocumentRecords{
                           {"W1", {2, {{0.497, 0, 0.503, 0}, {0.097, 0, 0.103, 0}}}},
                           {"W2", {1, {{0.2, 0.1, 0.2, 0.3}}}},
                       }));
    const std::vector<Revision> history = database.History("plan");
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[2].author, "bob");
    EXPECT_EQ(history[2].time, "2027-01-02T11:00:00.000Z");
    // What came before is taken from the same connector: W1's revision 1 with one gap, not W2's
    // revision, which lies directly before it in sequence.
    EXPECT_EQ(history[2].before, (Gaps{{0.497, 0, 0.503, 0}}));
    EXPECT_EQ(database.LatestChange("plan"), 3);
    EXPECT_EQ(database.ImportOptions("plan"), R"({"units":"mm"})");
    // Nothing says what the old gaps were made for.
    EXPECT_EQ(
        database.Crossings("plan"),
        (std::map<std::string, CrossedGaps>{
            {"W1", {{{0.497, 0, 0.503, 0}, std::nullopt}, {{0.097, 0, 0.103, 0}, std::nullopt}}},
            {"W2", {{{0.2, 0.1, 0.2, 0.3}, std::nullopt}}},
        }));

    // The upgraded database takes the crossings of what is recorded next.
    auto recording = database.BeginRecording("plan");
    // The crossings run parallel to the gaps, so the first gap gets W1 and the second none. The 1
    // matches the revision W2 was stored with above.
    ASSERT_TRUE(recording->Write({"W2", {{0.2, 0.1, 0.2, 0.3}, {0.2, 0.5, 0.2, 0.6}}}, 1,
                                 {GapCrossing{"W1", 0.2}, std::nullopt}));
    recording->Commit();
    // A second GapDatabase does the reading, so the answer comes from what was committed and not
    // from anything the first one holds in memory.
    EXPECT_EQ(GapDatabase(m_backing->Url()).Crossings("plan").at("W2"),
              (CrossedGaps{{{0.2, 0.1, 0.2, 0.3}, GapCrossing{"W1", 0.2}},
                           {{0.2, 0.5, 0.2, 0.6}, std::nullopt}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, CrossingsSchema,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
