#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Batch/GapAll.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/records/DatabasePaths.h"
#include "Host/session/BatchDrawing.h"
#include "RecordFixture.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

using testing::RecordFixture;
using testing::TestDatabase;
using testing::Wire;

// Short horizontal and vertical connectors on a grid, each crossing a few of the others.
Drawing GridOf(int connectors) {
    Drawing drawing;
    constexpr int kRuns = 125;
    for (int n = 0; n < connectors; n += 2) {
        const double y = 0.01 * (n / 2 / kRuns);
        const double x = 0.04 * (n / 2 % kRuns);
        const std::string id = std::to_string(n);
        drawing.objects.push_back(
            {"H" + id, ObjectKind::Connector, {{x + 0.0025, y}, {x + 0.0375, y}}, {}});
        drawing.objects.push_back(
            {"V" + id, ObjectKind::Connector, {{y, x + 0.0025}, {y, x + 0.0375}}, {}});
    }
    return drawing;
}

class LargeRecord : public RecordFixture,
                    public ::testing::WithParamInterface<TestDatabase::Backend> {
  protected:
    void SetUp() override { Open(GetParam()); }
};

TEST_P(LargeRecord, AGapAllOfAHundredThousandConnectorsRecordsEachAsItsStoreHoldsIt) {
    testing::TempFolder folder;
    const std::string file = (folder.Path() / "grid.json").string();
    SaveDrawing(GridOf(100'000), file);
    std::ostringstream diagnostics;
    BatchDrawing drawing(file, m_database->Url(), diagnostics);

    batch::GapAllOptions options;
    options.halfGap = drawing.HalfGap();
    const batch::GapAllResult result = batch::GapAll(drawing.Sheet(), options);
    ASSERT_GT(result.changed.size(), 25'000u);
    ASSERT_TRUE(drawing.Record(result.changed)) << diagnostics.str();

    std::map<std::string, Gaps> gapped;
    for (const DrawingItem& item : drawing.Engine().Current().objects) {
        if (!item.gaps.empty()) {
            gapped.emplace(item.id, item.gaps);
        }
    }
    EXPECT_EQ(gapped.size(), result.changed.size());
    EXPECT_EQ(Stored(DocumentPath(file)), gapped);
    // One change of the drawing for each connector recorded.
    EXPECT_EQ(GapDatabase(m_database->Url()).LatestChange(DocumentPath(file)),
              static_cast<std::int64_t>(result.changed.size()));
}

TEST_P(LargeRecord, ConnectorsHeldBackAndGivenAgainAreRecordedOnceEachAsLastGiven) {
    constexpr std::size_t kWires = 3'000;
    std::vector<Wire> wires;
    for (std::size_t k = 0; k < kWires; ++k) {
        wires.emplace_back("W" + std::to_string(k));
        wires.back().store->AddGap(0.1 * k, 0, 0.1 * k + 0.05, 0);
    }
    auto lookup = m_server->RecordLookup();
    auto document = platform::As<platform::IDocumentRecord>(lookup->Query(m_document));
    const auto give = [&](const Wire& wire) {
        std::int32_t written = 0;
        document->Update(platform::As<platform::IConnectorRecord>(lookup->Query(wire.connector)),
                         written);
    };

    // Every wire is held back, in order, when the database refuses them.
    m_database->RefuseGaps();
    document->BeginUpdate();
    for (const Wire& wire : wires) {
        give(wire);
    }
    EXPECT_THROW(document->EndUpdate(), platform::AutomationError);
    ASSERT_EQ(m_server->Pending().size(), kWires);
    EXPECT_EQ(m_server->Pending()[kWires - 1].mine.connector, "W" + std::to_string(kWires - 1));
    m_database->AcceptGaps();

    // Every third is given twice in the next update, healed between, and once more
    // after the others: the newer record of each replaces what was held back.
    document->BeginUpdate();
    for (std::size_t k = 0; k < kWires; k += 3) {
        give(wires[k]);
        wires[k].store->RemoveAll();
        give(wires[k]);
    }
    for (std::size_t k = 1; k < kWires; k += 3) {
        give(wires[k]);
    }
    document->EndUpdate();

    RecordLog expected;
    for (std::size_t k = 2; k < kWires; k += 3) {
        expected.push_back({"W" + std::to_string(k), wires[k].store->Contents()});
    }
    for (const std::size_t first : {0, 1}) {
        for (std::size_t k = first; k < kWires; k += 3) {
            expected.push_back({"W" + std::to_string(k), wires[k].store->Contents()});
        }
    }
    EXPECT_EQ(m_server->Recorded(), expected);
    EXPECT_TRUE(m_server->Pending().empty());
    std::map<std::string, Gaps> stored;
    for (const ConnectorGaps& record : expected) {
        stored.emplace(record.connector, record.gaps);
    }
    EXPECT_EQ(Stored(), stored);
}

INSTANTIATE_TEST_SUITE_P(Backends, LargeRecord,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
