#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/records/GapCrossings.h"
#include "Host/records/GapDatabase.h"
#include "Host/records/GapStore.h"
#include "Host/records/PendingRecords.h"
#include "Host/records/ReadRecords.h"
#include "Host/records/UpdateQueue.h"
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

// The database record of a document. Update takes each connector's gaps as its store
// holds them then; EndUpdate records them, after whatever was held back before, in one
// transaction. Whatever is not recorded is held back by the server, and a failure or
// a conflict raises.
class DocumentRecord final : public platform::IDocumentRecord {
  public:
    explicit DocumentRecord(platform::Ref<DatabaseServer> server) : m_server(std::move(server)) {}
    // Connectors given to Update and never recorded are held back.
    ~DocumentRecord() override;
    DocumentRecord(const DocumentRecord&) = delete;
    DocumentRecord& operator=(const DocumentRecord&) = delete;

    void BeginUpdate() override;
    // `result` is the number of gaps to be written.
    void Update(const platform::Ref<platform::IConnectorRecord>& record,
                std::int32_t& result) override;
    void EndUpdate() override;

  private:
    void RequireUpdating() const;

    platform::Ref<DatabaseServer> m_server;
    bool m_updating = false;
    UpdateQueue m_queued;
};

// How the host names a connector of its drawing.
using ConnectorNaming = std::function<std::string(const platform::Ref<platform::IConnector>&)>;

// The host's database server and its record lookup, for the one document the host has
// open. Nothing held in a gap store is lost to the database: a connector whose record
// failed is held back as pending and recorded again, in order, with every later
// record and at RecordPending; a connector that someone else recorded after it was
// read is held back as a conflict until KeepMine or TakeTheirs decides it.
class DatabaseServer final : public platform::IDatabaseServer,
                             public platform::IRecordLookup,
                             public std::enable_shared_from_this<DatabaseServer> {
  public:
    // `read` is what the host read of the document's records when it opened it.
    DatabaseServer(std::shared_ptr<GapDatabase> database, platform::Ref<platform::Object> document,
                   std::string path, ConnectorNaming naming, ReadRecords read)
        : m_database(std::move(database)),
          m_document(std::move(document)),
          m_path(std::move(path)),
          m_naming(std::move(naming)),
          m_read(std::move(read)) {}

    platform::Ref<platform::IRecordLookup> RecordLookup() override { return shared_from_this(); }
    // Where each connector crosses other objects, for the crossing every new gap is
    // recorded with; without it, gaps are recorded with no crossing.
    void SetCrossings(CrossingLookup lookup) { m_crossings = std::move(lookup); }
    // A connector answers a ConnectorRecord, the open document a DocumentRecord.
    platform::Ref<platform::Object> Query(const platform::Ref<platform::Object>& object) override;

    GapDatabase& Database() const { return *m_database; }
    // The document's identity in the database: its drawing file's path.
    const std::string& Path() const { return m_path; }
    // The document's identity from now on, as when its file gets one of its own.
    void SetPath(std::string path) { m_path = std::move(path); }
    // Every connector recorded so far, each time its recording was committed or it was
    // let go holding what the database holds for it already.
    const RecordLog& Recorded() const { return m_log; }

    // The connectors whose records are held back, in the order they were let go.
    const std::vector<PendingRecord>& Pending() const { return m_pending.Items(); }
    // Whether the connector's record is held back.
    bool Holds(const std::string& connector) const { return m_pending.Holds(connector); }
    // Whether some held-back record waits only for the database (no conflict).
    bool Retryable() const;
    // Records what is held back now, conflicts aside. Raises as EndUpdate does.
    void RecordPending();
    // Decides a conflict for mine: it is recorded over theirs with the next record.
    void KeepMine(const std::string& connector);
    // Decides a conflict for theirs: mine is given up; answers their gaps, which the
    // connector's store is to hold from now on.
    Gaps TakeTheirs(const std::string& connector);

    // What became of a record someone else made, told while the document is open.
    enum class Followed {
        // It was known here already (this server recorded it, or read it).
        Known,
        // The connector's store is to hold their gaps from now on.
        Theirs,
        // The connector was changed here and not recorded, or is held back: recording
        // it will be a conflict, decided as any other.
        Mine,
    };
    // Someone else recorded the connector at `theirs`; `shown` is what its store holds.
    Followed Follow(const std::string& connector, const Gaps& shown,
                    const RecordedConnector& theirs);

  private:
    friend class DocumentRecord;

    // Records what is held back and then `records`, all in one transaction.
    void Record(std::vector<ConnectorGaps> records);
    void Hold(std::vector<ConnectorGaps> records);
    PendingRecord& Conflict(const std::string& connector);

    std::shared_ptr<GapDatabase> m_database;
    platform::Ref<platform::Object> m_document;
    std::string m_path;
    ConnectorNaming m_naming;
    CrossingLookup m_crossings;
    // The crossings of the gaps recorded, read with the first recording and kept since.
    std::optional<std::map<std::string, CrossedGaps>> m_crossed;
    ReadRecords m_read;
    PendingRecords m_pending;
    RecordLog m_log;
};

}  // namespace morvane::host
