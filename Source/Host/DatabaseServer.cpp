/*
 * Hands out records for the open drawing and writes connectors' gaps to the database through them.
 * Query makes a record for a connector or for the document; the document's record then takes
 * BeginUpdate, Update for each connector and EndUpdate, in that order. Update writes to the open
 * recording and keeps a copy pending, and EndUpdate adds those copies to the server's log only
 * once the commit has succeeded. A DatabaseError on the way drops the recording and the pending
 * copies and is raised again as an automation error.
 */
#include "Host/DatabaseServer.h"

#include "platform/AutomationError.h"
#include "platform/Reference.h"

namespace morvane::host {

namespace {

constexpr const char* kSource = "Morvane host database";

[[noreturn]] void RaiseDatabaseError(const std::string& description) {
    platform::Raise(static_cast<std::int32_t>(platform::ErrorNumber::AutomationFailure), kSource,
                    description);
}

}  // namespace

ConnectorGaps ConnectorRecord::Current() const {
    // The store is read at each call, so the record shows the gaps as they are now; without a
    // store the list is empty.
    return ConnectorGaps{m_id, m_store ? m_store->Contents() : Gaps{}};
}

void DocumentRecord::BeginUpdate() {
    // An update still open is dropped first. If the new one cannot begin, m_recording stays empty
    // and Open refuses further calls.
    m_recording.reset();
    m_pending.clear();
    try {
        m_recording = m_server->Database().BeginRecording(m_server->Path());
    } catch (const DatabaseError& error) {
        RaiseDatabaseError(error.what());
    }
}

GapDatabase::Recording& DocumentRecord::Open() {
    if (!m_recording) {
        platform::Raise(
            static_cast<std::int32_t>(platform::ErrorNumber::InvalidCall), kSource,
            "The record of " + m_server->Path() + " is not being updated (BeginUpdate first)");
    }
    return *m_recording;
}

void DocumentRecord::Update(const platform::Ref<platform::IConnectorRecord>& record,
                            std::int32_t& result) {
    GapDatabase::Recording& recording = Open();
    auto connector = platform::As<ConnectorRecord>(record);
    // Taken once, so that what is written, counted and logged agree.
    ConnectorGaps current = platform::Use(connector).Current();
    try {
        recording.Write(current);
    } catch (const DatabaseError& error) {
        m_recording.reset();
        m_pending.clear();
        RaiseDatabaseError(error.what());
    }
    // The count must be read before the next line moves `current` away.
    result = static_cast<std::int32_t>(current.gaps.size());
    m_pending.push_back(std::move(current));
}

void DocumentRecord::EndUpdate() {
    GapDatabase::Recording& recording = Open();
    try {
        recording.Commit();
    } catch (const DatabaseError& error) {
        m_recording.reset();
        m_pending.clear();
        RaiseDatabaseError(error.what());
    }
    m_recording.reset();
    m_server->m_log.insert(m_server->m_log.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

platform::Ref<platform::Object> DatabaseServer::Query(
    const platform::Ref<platform::Object>& object) {
    platform::Object& target = platform::Use(object);
    if (auto connector = std::dynamic_pointer_cast<platform::IConnector>(object)) {
        // Anything other than a GapStore casts to null, and the record then reports no gaps.
        auto store =
            std::dynamic_pointer_cast<GapStore>(platform::Use(connector->Graphic()).Gaps());
        return std::make_shared<ConnectorRecord>(m_naming(connector), std::move(store));
    }
    // Matches by identity: a different document object is refused below.
    if (platform::SameObject(&target, m_document.get())) {
        return std::make_shared<DocumentRecord>(shared_from_this());
    }
    platform::Raise(static_cast<std::int32_t>(platform::ErrorNumber::TypeMismatch), kSource,
                    "The gap database keeps records of the open drawing's document and "
                    "connectors only");
}

}  // namespace morvane::host
