#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host/GapDatabase.h"
#include "Host/GapStore.h"
#include "platform/DrawingObjects.h"
#include "platform/HostServices.h"

namespace morvane::host {

// The database record of a connector: its id and its store, whose gaps are read
// when the record is written.
class ConnectorRecord final : public platform::IConnectorRecord {
  public:
    ConnectorRecord(std::string id, platform::Ref<GapStore> store)
        : m_id(std::move(id)), m_store(std::move(store)) {}

    ConnectorGaps Current() const;

  private:
    std::string m_id;
    platform::Ref<GapStore> m_store;
};

// Connectors recorded, in the order their recordings were committed.
using RecordLog = std::vector<ConnectorGaps>;

class DatabaseServer;

// The database record of a document. BeginUpdate, Update and EndUpdate are one
// transaction; a failing step rolls it back and raises, and the record starts
// afresh with the next BeginUpdate.
class DocumentRecord final : public platform::IDocumentRecord {
  public:
    explicit DocumentRecord(platform::Ref<DatabaseServer> server) : m_server(std::move(server)) {}

    void BeginUpdate() override;
    // `result` is the number of gaps written.
    void Update(const platform::Ref<platform::IConnectorRecord>& record,
                std::int32_t& result) override;
    void EndUpdate() override;

  private:
    GapDatabase::Recording& Open();

    platform::Ref<DatabaseServer> m_server;
    std::unique_ptr<GapDatabase::Recording> m_recording;
    std::vector<ConnectorGaps> m_pending;
};

// How the host names a connector of its drawing.
using ConnectorNaming = std::function<std::string(const platform::Ref<platform::IConnector>&)>;

// The host's database server and its record lookup, for the one document the host has open.
class DatabaseServer final : public platform::IDatabaseServer,
                             public platform::IRecordLookup,
                             public std::enable_shared_from_this<DatabaseServer> {
  public:
    DatabaseServer(std::shared_ptr<GapDatabase> database, platform::Ref<platform::Object> document,
                   std::string path, ConnectorNaming naming)
        : m_database(std::move(database)),
          m_document(std::move(document)),
          m_path(std::move(path)),
          m_naming(std::move(naming)) {}

    platform::Ref<platform::IRecordLookup> RecordLookup() override { return shared_from_this(); }
    // A connector answers a ConnectorRecord, the open document a DocumentRecord.
    platform::Ref<platform::Object> Query(const platform::Ref<platform::Object>& object) override;

    GapDatabase& Database() const { return *m_database; }
    // The document's identity in the database: its drawing file's path.
    const std::string& Path() const { return m_path; }
    // The document's identity from now on, as when its file gets one of its own.
    void SetPath(std::string path) { m_path = std::move(path); }
    // Every connector recorded so far, each time its recording was committed.
    const RecordLog& Recorded() const { return m_log; }

  private:
    friend class DocumentRecord;

    std::shared_ptr<GapDatabase> m_database;
    platform::Ref<platform::Object> m_document;
    std::string m_path;
    ConnectorNaming m_naming;
    RecordLog m_log;
};

}  // namespace morvane::host
