#include "Host/records/DatabaseServer.h"

#include <algorithm>

#include "platform/AutomationError.h"
#include "platform/Reference.h"

namespace morvane::host {

namespace {

constexpr const char* kSource = "Morvane host database";

[[noreturn]] void RaiseDatabaseError(const std::string& description) {
    platform::Raise(static_cast<std::int32_t>(platform::ErrorNumber::AutomationFailure), kSource,
                    description);
}

std::string Listed(const std::vector<std::string>& connectors) {
    std::string list;
    for (const std::string& connector : connectors) {
        list += (list.empty() ? "" : ", ") + connector;
    }
    return list;
}

bool SameConnector(const ConnectorGaps& l, const ConnectorGaps& r) {
    return l.connector == r.connector;
}

}  // namespace

ConnectorGaps ConnectorRecord::Current() const {
    return ConnectorGaps{m_id, m_store ? m_store->Contents() : Gaps{}};
}

DocumentRecord::~DocumentRecord() {
    m_server->Hold(m_queued);
}

void DocumentRecord::BeginUpdate() {
    m_server->Hold(m_queued);
    m_queued.clear();
    m_updating = true;
}

void DocumentRecord::RequireUpdating() const {
    if (!m_updating) {
        platform::Raise(
            static_cast<std::int32_t>(platform::ErrorNumber::InvalidCall), kSource,
            "The record of " + m_server->Path() + " is not being updated (BeginUpdate first)");
    }
}

void DocumentRecord::Update(const platform::Ref<platform::IConnectorRecord>& record,
                            std::int32_t& result) {
    RequireUpdating();
    auto connector = platform::As<ConnectorRecord>(record);
    ConnectorGaps current = platform::Use(connector).Current();
    result = static_cast<std::int32_t>(current.gaps.size());
    // A connector given twice is recorded once, as it was given last.
    std::erase_if(m_queued,
                  [&](const ConnectorGaps& queued) { return SameConnector(queued, current); });
    m_queued.push_back(std::move(current));
}

void DocumentRecord::EndUpdate() {
    RequireUpdating();
    m_updating = false;
    std::vector<ConnectorGaps> queued = std::move(m_queued);
    m_queued.clear();
    m_server->Record(std::move(queued));
}

platform::Ref<platform::Object> DatabaseServer::Query(
    const platform::Ref<platform::Object>& object) {
    platform::Object& target = platform::Use(object);
    if (auto connector = std::dynamic_pointer_cast<platform::IConnector>(object)) {
        auto store =
            std::dynamic_pointer_cast<GapStore>(platform::Use(connector->Graphic()).Gaps());
        return std::make_shared<ConnectorRecord>(m_naming(connector), std::move(store));
    }
    if (platform::SameObject(&target, m_document.get())) {
        return std::make_shared<DocumentRecord>(shared_from_this());
    }
    platform::Raise(static_cast<std::int32_t>(platform::ErrorNumber::TypeMismatch), kSource,
                    "The gap database keeps records of the open drawing's document and "
                    "connectors only");
}

bool DatabaseServer::Retryable() const {
    return std::any_of(Pending().begin(), Pending().end(),
                       [](const PendingRecord& item) { return !item.Conflicting(); });
}

void DatabaseServer::RecordPending() {
    Record({});
}

void DatabaseServer::Hold(const std::vector<ConnectorGaps>& records) {
    for (const ConnectorGaps& record : records) {
        m_pending.Hold(record);
    }
}

void DatabaseServer::Record(std::vector<ConnectorGaps> records) {
    // A connector let go as it was read and holding nothing back is recorded as the
    // database holds it already: there is nothing to make durable, and no transaction
    // to wait on the disk for.
    std::erase_if(records, [&](ConnectorGaps& record) {
        if (!m_read.Unchanged(record) || m_pending.Find(record.connector) != nullptr) {
            return false;
        }
        m_log.push_back(std::move(record));
        return true;
    });
    // What was held back goes first, unless a newer record of its connector follows.
    std::vector<ConnectorGaps> batch;
    for (ConnectorGaps& held : m_pending.Retryable()) {
        if (std::none_of(records.begin(), records.end(), [&](const ConnectorGaps& record) {
                return SameConnector(record, held);
            })) {
            batch.push_back(std::move(held));
        }
    }
    batch.insert(batch.end(), std::make_move_iterator(records.begin()),
                 std::make_move_iterator(records.end()));
    if (batch.empty()) {
        return;
    }

    std::vector<std::pair<ConnectorGaps, std::int64_t>> written;
    std::vector<std::pair<ConnectorGaps, RecordedConnector>> conflicts;
    try {
        if (!m_read.Known()) {
            m_read.Adopt(m_database->Read(m_path));
        }
        auto recording = m_database->BeginRecording(m_path);
        for (const ConnectorGaps& record : batch) {
            if (auto revision = recording->Write(record, m_read.BaseOf(record.connector))) {
                written.emplace_back(record, *revision);
                continue;
            }
            RecordedConnector theirs = recording->Current(record.connector);
            if (theirs.gaps == record.gaps) {
                // Both sides hold the same: there is nothing to decide.
                written.emplace_back(record, theirs.revision);
            } else {
                conflicts.emplace_back(record, std::move(theirs));
            }
        }
        recording->Commit();
    } catch (const DatabaseError& error) {
        Hold(batch);
        std::vector<std::string> held;
        for (const ConnectorGaps& record : batch) {
            held.push_back(record.connector);
        }
        RaiseDatabaseError(std::string(error.what()) +
                           "; held back to be recorded again: " + Listed(held));
    }

    for (auto& [record, revision] : written) {
        m_read.Advance(record.connector, revision, record.gaps);
        m_pending.Drop(record.connector);
        m_log.push_back(std::move(record));
    }
    if (conflicts.empty()) {
        return;
    }
    std::vector<std::string> conflicting;
    for (auto& [mine, theirs] : conflicts) {
        conflicting.push_back(mine.connector);
        m_pending.HoldInConflict(std::move(mine), std::move(theirs));
    }
    RaiseDatabaseError("conflict: someone else recorded " + Listed(conflicting) + " of " + m_path +
                       " after it was read here; the gaps here are kept, not recorded");
}

PendingRecord& DatabaseServer::Conflict(const std::string& connector) {
    PendingRecord* held = m_pending.Find(connector);
    if (held == nullptr || !held->Conflicting()) {
        platform::Raise(static_cast<std::int32_t>(platform::ErrorNumber::InvalidCall), kSource,
                        "connector " + connector + " of " + m_path + " is in no conflict");
    }
    return *held;
}

void DatabaseServer::KeepMine(const std::string& connector) {
    PendingRecord& held = Conflict(connector);
    m_read.Advance(connector, held.theirs->revision, held.theirs->gaps);
    held.theirs.reset();
}

Gaps DatabaseServer::TakeTheirs(const std::string& connector) {
    PendingRecord& held = Conflict(connector);
    Gaps theirs = held.theirs->gaps;
    m_read.Advance(connector, held.theirs->revision, theirs);
    m_pending.Drop(connector);
    return theirs;
}

}  // namespace morvane::host
