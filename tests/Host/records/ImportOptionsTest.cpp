#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Host/records/GapDatabase.h"
#include "Host/records/SchemaMigrations.h"
#include "TestDatabase.h"

namespace morvane::host {
namespace {

using testing::TestDatabase;

const std::string kDocument = "/plans/plant.dxf";

class ImportOptions : public testing::OnEachBackend {};

TEST_P(ImportOptions, AreKeptPerDocumentAndReplaced) {
    GapDatabase database(m_backing->Url());
    EXPECT_EQ(database.ImportOptions(kDocument), std::nullopt);
    database.KeepImportOptions(kDocument, R"({"units":"mm"})");
    database.KeepImportOptions(kDocument, R"({"units":"in"})");
    EXPECT_EQ(GapDatabase(m_backing->Url()).ImportOptions(kDocument), R"({"units":"in"})");
    EXPECT_EQ(database.ImportOptions("/plans/other.dxf"), std::nullopt);
}

// The database of the program before, which kept no options: it upgrades on open and
// keeps its records.
TEST_P(ImportOptions, ADatabaseOfTheSchemaBeforeUpgradesOnOpenAndKeepsItsRecords) {
    {
        GapDatabase database(m_backing->Url());
        auto recording = database.BeginRecording(kDocument);
        recording->Write({"W1", {{0.1, 0.2, 0.3, 0.2}}}, 0);
        recording->Commit();
    }
    m_backing->Execute("DROP TABLE import_options");
    m_backing->Execute("ALTER TABLE gaps DROP COLUMN crossed");
    m_backing->Execute("ALTER TABLE gaps DROP COLUMN crossed_along");
    m_backing->Execute("UPDATE schema_version SET version = 2");

    GapDatabase database(m_backing->Url());
    EXPECT_EQ(database.Recorded(kDocument).at("W1"), (Gaps{{0.1, 0.2, 0.3, 0.2}}));
    EXPECT_EQ(m_backing->Count("SELECT MAX(version) FROM schema_version"), LatestSchemaVersion());
    database.KeepImportOptions(kDocument, "{}");
    EXPECT_EQ(database.ImportOptions(kDocument), "{}");
}

INSTANTIATE_TEST_SUITE_P(Backends, ImportOptions,
                         ::testing::Values(TestDatabase::Backend::Sqlite,
                                           TestDatabase::Backend::Postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace morvane::host
