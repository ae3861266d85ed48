#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "Host/records/DatabaseServer.h"
#include "Host/session/ErrorReporter.h"
#include "HostFakes.h"
#include "TestDatabase.h"
#include "platform/ErrorConvention.h"
#include "platform/Reference.h"

namespace morvane::host::testing {

using platform::Ref;

// A connector with its own store, attached as binding leaves it.
struct Wire {
    explicit Wire(std::string id) : connector(std::make_shared<FakeConnector>(id)) {
        store->Attach(connector->graphic);
    }
    Ref<FakeConnector> connector;
    Ref<GapStore> store = std::make_shared<GapStore>();
};

class RecordFixture : public ::testing::Test {
  protected:
    void Open(TestDatabase::Backend backend) {
        m_database = TestDatabase::Make(backend);
        if (!m_database) {
            GTEST_SKIP() << "MORVANE_TEST_POSTGRES_URL is not set: no PostgreSQL server to test "
                            "against (scripts/test starts one)";
        }
        m_server = ServerOn(m_database->Url());
    }

    // A server that has read the document's records, as a host opening it does, or
    // that could not read them; `own` is the drawing's own gaps.
    Ref<DatabaseServer> ServerOn(const std::string& url, const std::string& path = kPath,
                                 std::chrono::milliseconds busyTimeout = GapDatabase::kBusyTimeout,
                                 std::map<std::string, Gaps> own = {}) {
        auto database = std::make_shared<GapDatabase>(url, busyTimeout);
        return std::make_shared<DatabaseServer>(
            database, m_document, path,
            [](const Ref<platform::IConnector>& connector) {
                return std::dynamic_pointer_cast<FakeConnector>(connector)->id;
            },
            ReadAtOpen(*database, path, std::move(own)));
    }

    static ReadRecords ReadAtOpen(GapDatabase& database, const std::string& path,
                                  std::map<std::string, Gaps> own) {
        try {
            return ReadRecords(database.Read(path), std::move(own));
        } catch (const DatabaseError&) {
            return ReadRecords::Unread({});
        }
    }

    // What the command's UpdateObject does, under its one error handler.
    bool Record(DatabaseServer& server, const Wire& wire) {
        return platform::Guard(m_reporter, "UpdateObject", [&] {
            auto lookup = server.RecordLookup();
            auto connectorRecord =
                platform::As<platform::IConnectorRecord>(lookup->Query(wire.connector));
            auto documentRecord =
                platform::As<platform::IDocumentRecord>(server.RecordLookup()->Query(m_document));
            std::int32_t ignored = 0;
            documentRecord->BeginUpdate();
            documentRecord->Update(connectorRecord, ignored);
            documentRecord->EndUpdate();
        });
    }
    bool Record(const Wire& wire) { return Record(*m_server, wire); }

    // What a fresh connection finds recorded for the document.
    std::map<std::string, Gaps> Stored(const std::string& path = kPath) {
        return GapDatabase(m_database->Url()).Recorded(path);
    }

    static constexpr const char* kPath = "/drawings/plant.json";
    std::unique_ptr<TestDatabase> m_database;
    Ref<FakeDocument> m_document = std::make_shared<FakeDocument>();
    Ref<DatabaseServer> m_server;
    ErrorReporter m_reporter;
};

}  // namespace morvane::host::testing
