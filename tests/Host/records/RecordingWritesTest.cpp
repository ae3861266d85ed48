#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Host/records/GapCrossings.h"
#include "Host/records/GapDatabase.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using testing::TestDatabase;

class RecordingWrites : public testing::OnEachBackend {};

// Many connectors of none to four gaps, so that the gaps of one insert run across
// connectors, every other gap with its crossing; one connector read at a revision the
// database no longer holds is a conflict in their midst and writes nothing.
TEST_P(RecordingWrites, ManyConnectorsWrittenTogetherKeepEachGapBesideItsCrossing) {
    GapDatabase database(m_backing->Url());
    {
        auto first = database.BeginRecording("plan");
        ASSERT_TRUE(first->Write({"W17", {{9, 9, 9.5, 9}}}, 0));
        first->Commit();
    }

    std::vector<ConnectorGaps> records;
    std::vector<std::int64_t> bases;
    std::vector<GapCrossings> crossings;
    std::map<std::string, CrossedGaps> expected;
    for (int k = 0; k < 60; ++k) {
        const std::string id = "W" + std::to_string(k);
        ConnectorGaps record{id, {}};
        GapCrossings crossed;
        for (int g = 0; g < k % 5; ++g) {
            const Gap gap{0.1 * g, 0.01 * k, 0.1 * g + 0.006, 0.01 * k};
            record.gaps.push_back(gap);
            crossed.push_back(
                g % 2 == 0 ? std::optional(GapCrossing{"L" + std::to_string(g), 0.1 * g + 0.003})
                           : std::nullopt);
            if (k != 17) {
                expected[id].push_back({gap, crossed.back()});
            }
        }
        records.push_back(record);
        bases.push_back(0);
        crossings.push_back(crossed);
    }
    expected["W17"] = {{{9, 9, 9.5, 9}, std::nullopt}};

    auto recording = database.BeginRecording("plan");
    const std::vector<std::optional<std::int64_t>> revisions =
        recording->WriteAll(records, bases, crossings);
    recording->Commit();

    ASSERT_EQ(revisions.size(), records.size());
    for (std::size_t k = 0; k < revisions.size(); ++k) {
        EXPECT_EQ(revisions[k], k == 17 ? std::nullopt : std::optional<std::int64_t>(1)) << k;
    }
    GapDatabase reader(m_backing->Url());
    EXPECT_EQ(reader.Crossings("plan"), expected);
    // One change for each connector written, numbered in the order they were given.
    EXPECT_EQ(reader.LatestChange("plan"), 60);
    HistoryFilter afterTheFirst;
    afterTheFirst.afterSequence = 1;
    const std::vector<Revision> history = reader.History("plan", afterTheFirst);
    ASSERT_EQ(history.size(), 59u);
    EXPECT_EQ(history.front().connector, "W0");
    EXPECT_EQ(history.back().connector, "W59");
    EXPECT_EQ(history.back().after, records.back().gaps);
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordingWrites,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
