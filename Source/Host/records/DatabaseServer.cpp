/*
 * Serves the gap database to the code that edits connectors: Query gives out records, a
 * DocumentRecord collects connectors between BeginUpdate and EndUpdate, and Record writes them in
 * one transaction. Each write is based on the revision last read, kept in m_read; when the
 * database has moved on, the record becomes a conflict. What could not be written waits in
 * m_pending, to be recorded again by a later Record or RecordPending. A conflict is settled first
 * by KeepMine or TakeTheirs, while Follow handles news of changes made elsewhere.
 */
#include "Host/records/DatabaseServer.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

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

}  // namespace

ConnectorGaps ConnectorRecord::Current() const {
    // A connector without a gap store counts as one with no gaps.
    return ConnectorGaps{m_id, m_store ? m_store->Contents() : Gaps{}};
}

// Connectors queued without an EndUpdate are held back, not lost; nothing is written here.
DocumentRecord::~DocumentRecord() {
    m_server->Hold(m_queued.Take());
}

void DocumentRecord::BeginUpdate() {
    // A second BeginUpdate without an EndUpdate moves the earlier queue to the held records and
    // starts afresh.
    m_server->Hold(m_queued.Take());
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
    // The gaps are taken as they are at this call, so a later change needs another Update to be
    // recorded.
    ConnectorGaps current = platform::Use(connector).Current();
    result = static_cast<std::int32_t>(current.gaps.size());
    // A connector given twice is recorded once, as it was given last.
    m_queued.Give(std::move(current));
}

void DocumentRecord::EndUpdate() {
    RequireUpdating();
    // Cleared before recording, since Record may raise; either way the next Update needs a new
    // BeginUpdate.
    m_updating = false;
    m_server->Record(m_queued.Take());
}

platform::Ref<platform::Object> DatabaseServer::Query(
    const platform::Ref<platform::Object>& object) {
    platform::Object& target = platform::Use(object);
    if (auto connector = std::dynamic_pointer_cast<platform::IConnector>(object)) {
        auto store =
            std::dynamic_pointer_cast<GapStore>(platform::Use(connector->Graphic()).Gaps());
        // The cast above gives null for gaps of another kind, which the record then reports as
        // empty.
        return std::make_shared<ConnectorRecord>(m_naming(connector), std::move(store));
    }
    if (platform::SameObject(&target, m_document.get())) {
        // The record shares ownership, so the server lives at least as long as the records that
        // hand their queues back to it. This requires the server itself to be owned by a
        // shared_ptr.
        return std::make_shared<DocumentRecord>(shared_from_this());
    }
    platform::Raise(static_cast<std::int32_t>(platform::ErrorNumber::TypeMismatch), kSource,
                    "The gap database keeps records of the open drawing's document and "
                    "connectors only");
}

// True when at least one held record is in no conflict, so that recording again could get
// somewhere without a decision by the user.
bool DatabaseServer::Retryable() const {
    return std::any_of(Pending().begin(), Pending().end(),
                       [](const PendingRecord& item) { return !item.Conflicting(); });
}

void DatabaseServer::RecordPending() {
    // With no new records, the batch consists of held ones only.
    Record({});
}

void DatabaseServer::Hold(std::vector<ConnectorGaps> records) {
    std::vector<PendingRecord> items;
    items.reserve(records.size());
    for (ConnectorGaps& record : records) {
        items.push_back(PendingRecord{std::move(record), std::nullopt});
    }
    m_pending.Hold(std::move(items));
}

void DatabaseServer::Record(std::vector<ConnectorGaps> records) {
    // A connector let go as it was read and holding nothing back is recorded as the
    // database holds it already: there is nothing to make durable, and no transaction
    // to wait on the disk for.
    std::erase_if(records, [&](ConnectorGaps& record) {
        if (!m_read.Unchanged(record) || m_pending.Holds(record.connector)) {
            return false;
        }
        m_log.push_back(std::move(record));
        return true;
    });
    // What was held back goes first, unless a newer record of its connector follows.
    std::vector<ConnectorGaps> batch;
    if (!m_pending.Empty()) {
        // With A and B held and B and C given, the batch is the held A, then the new B and C. The
        // set's views point into `records`, so it must not be used once those are moved into the
        // batch.
        std::unordered_set<std::string_view> newer;
        for (const ConnectorGaps& record : records) {
            newer.insert(record.connector);
        }
        for (ConnectorGaps& held : m_pending.Retryable()) {
            if (!newer.contains(held.connector)) {
                batch.push_back(std::move(held));
            }
        }
    }
    batch.insert(batch.end(), std::make_move_iterator(records.begin()),
                 std::make_move_iterator(records.end()));
    if (batch.empty()) {
        return;
    }

    std::vector<std::pair<ConnectorGaps, std::int64_t>> written;
    std::vector<std::pair<ConnectorGaps, RecordedConnector>> conflicts;
    std::map<std::string, CrossedGaps> crossedNow;
    try {
        // The revisions are read once and then kept up to date by Advance, as each write needs one
        // to be based on.
        if (!m_read.Known()) {
            m_read.Adopt(m_database->Read(m_path));
        }
        if (m_crossings && !m_crossed) {
            m_crossed = m_database->Crossings(m_path);
        }
        // Bases, crossings and the revisions that come back all run parallel to the batch: entry
        // `at` of each belongs to batch[at]. Without a crossings function the crossings stay
        // empty.
        std::vector<std::int64_t> bases;
        std::vector<GapCrossings> crossings(m_crossings ? batch.size() : 0);
        bases.reserve(batch.size());
        for (std::size_t at = 0; at < batch.size(); ++at) {
            const ConnectorGaps& record = batch[at];
            bases.push_back(m_read.BaseOf(record.connector));
            if (m_crossings && !record.gaps.empty()) {
                const auto recorded = m_crossed->find(record.connector);
                crossings[at] =
                    CrossingsOf(record.gaps, m_crossings(record.connector),
                                recorded == m_crossed->end() ? CrossedGaps{} : recorded->second);
            }
        }
        auto recording = m_database->BeginRecording(m_path);
        const std::vector<std::optional<std::int64_t>> revisions =
            recording->WriteAll(batch, bases, crossings);
        for (std::size_t at = 0; at < batch.size(); ++at) {
            const ConnectorGaps& record = batch[at];
            // No revision means that the record was not written, as the connector's base is out of
            // date. This does not stop the others from being committed.
            if (revisions[at]) {
                if (m_crossed) {
                    crossedNow[record.connector] = Crossed(record.gaps, crossings[at]);
                }
                // Records are copied, not moved, because the handler below needs the whole batch
                // if a later step or the commit fails.
                written.emplace_back(record, *revisions[at]);
                continue;
            }
            // Read through the same recording, before the commit, to see what stands in the way.
            RecordedConnector theirs = recording->Current(record.connector);
            if (theirs.gaps == record.gaps) {
                // Both sides hold the same: there is nothing to decide.
                written.emplace_back(record, theirs.revision);
            } else {
                conflicts.emplace_back(record, std::move(theirs));
            }
        }
        recording->Commit();
        // The remembered crossings change only after the commit, so a failed transaction leaves
        // them as they were.
        for (auto& [connector, crossed] : crossedNow) {
            (*m_crossed)[connector] = std::move(crossed);
        }
    } catch (const DatabaseError& error) {
        std::vector<std::string> held;
        for (const ConnectorGaps& record : batch) {
            held.push_back(record.connector);
        }
        // A failure leaves nothing of the batch counted as recorded, so all of it is held,
        // including records that had already been given a revision.
        Hold(std::move(batch));
        RaiseDatabaseError(std::string(error.what()) +
                           "; held back to be recorded again: " + Listed(held));
    }

    std::unordered_set<std::string> recorded;
    for (auto& [record, revision] : written) {
        // The new revision becomes the base of the next write; without this, our own write would
        // look like someone else's.
        m_read.Advance(record.connector, revision, record.gaps);
        if (!m_pending.Empty()) {
            // The name is noted before the record is moved into the log.
            recorded.insert(record.connector);
        }
        m_log.push_back(std::move(record));
    }
    // Held copies of what is now recorded are dropped, or a later retry would write old gaps over
    // newer ones.
    m_pending.Drop(recorded);
    if (conflicts.empty()) {
        return;
    }
    std::vector<std::string> conflicting;
    std::vector<PendingRecord> held;
    for (auto& [mine, theirs] : conflicts) {
        conflicting.push_back(mine.connector);
        held.push_back(PendingRecord{std::move(mine), std::move(theirs)});
    }
    // Each conflict keeps both sides, ours to be recorded and theirs to choose instead. The error
    // is raised last, when the other records are already committed and logged.
    m_pending.Hold(std::move(held));
    RaiseDatabaseError("conflict: someone else recorded " + Listed(conflicting) + " of " + m_path +
                       " after it was read here; the gaps here are kept, not recorded");
}

// Gives the held record itself, not a copy, so callers can settle it in place; the reference is
// good only until the record is dropped.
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
    // Nothing is written yet. If ours was based on revision 4 and theirs is 5, the base becomes 5,
    // so the next recording replaces theirs knowingly; a still newer revision would be a conflict
    // again.
    m_read.Advance(connector, held.theirs->revision, held.theirs->gaps);
    held.theirs.reset();
}

Gaps DatabaseServer::TakeTheirs(const std::string& connector) {
    PendingRecord& held = Conflict(connector);
    // Copied first, because dropping the held record destroys the original.
    Gaps theirs = held.theirs->gaps;
    m_read.Advance(connector, held.theirs->revision, theirs);
    m_pending.Drop(connector);
    return theirs;
}

DatabaseServer::Followed DatabaseServer::Follow(const std::string& connector, const Gaps& shown,
                                                const RecordedConnector& theirs) {
    // With a base of 7, news of revision 7 or less tells nothing new, as after a recording of our
    // own.
    if (m_read.Known() && theirs.revision <= m_read.BaseOf(connector)) {
        return Followed::Known;
    }
    // Gaps that are held back, or shown gaps that differ from what was read, are work that must
    // not be overwritten. The base stays put, so recording them later still meets the conflict.
    if (!m_read.Known() || m_pending.Find(connector) != nullptr ||
        !m_read.Unchanged({connector, shown})) {
        return Followed::Mine;
    }
    // Nothing of ours is at stake, so their revision becomes the base, and the answer tells the
    // caller that their gaps now apply.
    m_read.Advance(connector, theirs.revision, theirs.gaps);
    return Followed::Theirs;
}

}  // namespace morvane::host
