#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Host/records/GapDatabase.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using testing::TestDatabase;

const std::string kPath = "/plans/plant.dxf";
const std::string kId = "{5C1F7A52-1D33-4B8B-9E0B-2A6B8A0F4C11}";
const Gap kGap{0.1, 0.2, 0.3, 0.2};
const std::map<std::string, std::string> kRenamed = {
    {"W1", "W-2F"}, {"W2", "W-30"}, {"L1", "L-31/1"}};

class TakeOver : public testing::OnEachBackend {
  protected:
    // Records as a program that numbered the file's objects kept them: W1 gapped twice over
    // W2 and L1, W2 once, with the options the file was read with.
    void RecordByNumber(const std::string& document) {
        GapDatabase database(m_backing->Url());
        auto recording = database.BeginRecording(document);
        recording->Write({"W1", {kGap}}, 0, {GapCrossing{"W2", 0.1}});
        recording->Write({"W2", {kGap}}, 0, {GapCrossing{"L1", 0.2}});
        recording->Commit();
        auto again = database.BeginRecording(document);
        again->Write({"W1", {kGap, kGap}}, 1, {GapCrossing{"W2", 0.1}, GapCrossing{"L1", 0.3}});
        again->Commit();
        database.KeepImportOptions(document, R"({"units":"mm"})");
    }
};

TEST_P(TakeOver, RecordsUnderTheFilesPathBecomeItsIdsUnderTheObjectsNewNames) {
    RecordByNumber(kPath);
    GapDatabase database(m_backing->Url());
    const GapDatabase::TakenOver taken = database.TakeOver(kPath, kId, kRenamed);
    EXPECT_EQ(taken.connectors, 2u);
    EXPECT_FALSE(taken.keptApart);

    EXPECT_TRUE(database.Recorded(kPath).empty());
    EXPECT_EQ(database.Recorded(kId),
              (std::map<std::string, Gaps>{{"W-2F", {kGap, kGap}}, {"W-30", {kGap}}}));
    const auto crossings = database.Crossings(kId);
    ASSERT_EQ(crossings.at("W-2F").size(), 2u);
    EXPECT_EQ(crossings.at("W-2F")[0].crossing, (GapCrossing{"W-30", 0.1}));
    EXPECT_EQ(crossings.at("W-2F")[1].crossing, (GapCrossing{"L-31/1", 0.3}));
    EXPECT_EQ(crossings.at("W-30")[0].crossing, (GapCrossing{"L-31/1", 0.2}));

    const std::vector<Revision> history = database.History(kId);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[2].connector, "W-2F");
    EXPECT_EQ(history[2].revision, 2);
    EXPECT_EQ(database.LatestChange(kId), 3);
    EXPECT_EQ(database.ImportOptions(kId), R"({"units":"mm"})");
    EXPECT_EQ(database.ImportOptions(kPath), std::nullopt);

    // Recording goes on from the revisions taken over.
    auto recording = database.BeginRecording(kId);
    EXPECT_EQ(recording->Write({"W-2F", {}}, 2), 3);
    recording->Commit();
    EXPECT_EQ(database.TakeOver(kPath, kId, kRenamed).connectors, 0u) << "nothing left to take";
}

TEST_P(TakeOver, AnIdWithRecordsOfItsOwnKeepsThemAndThePathsAreLeft) {
    RecordByNumber(kPath);
    GapDatabase database(m_backing->Url());
    auto recording = database.BeginRecording(kId);
    recording->Write({"W-2F", {}}, 0);
    recording->Commit();
    const GapDatabase::TakenOver taken = database.TakeOver(kPath, kId, kRenamed);
    EXPECT_TRUE(taken.keptApart);
    EXPECT_EQ(taken.connectors, 0u);
    EXPECT_EQ(database.Recorded(kPath).size(), 2u);
    EXPECT_EQ(database.Recorded(kId), (std::map<std::string, Gaps>{{"W-2F", {}}}));
}

// A file with handles and no identity of its own (R12) keeps its path: its connectors are
// renamed in place, but never over a record under the new name.
TEST_P(TakeOver, UnderTheSameKeyConnectorsAreRenamedWhereTheNewNameIsFree) {
    RecordByNumber(kPath);
    GapDatabase database(m_backing->Url());
    auto recording = database.BeginRecording(kPath);
    recording->Write({"W-30", {}}, 0);
    recording->Commit();
    EXPECT_EQ(database.TakeOver(kPath, kPath, kRenamed).connectors, 1u);
    EXPECT_EQ(database.Recorded(kPath),
              (std::map<std::string, Gaps>{{"W-2F", {kGap, kGap}}, {"W-30", {}}, {"W2", {kGap}}}));
    EXPECT_EQ(database.ImportOptions(kPath), R"({"units":"mm"})");
}

INSTANTIATE_TEST_SUITE_P(Backends, TakeOver,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
