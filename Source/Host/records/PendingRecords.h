#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Host/records/GapDatabase.h"

namespace morvane::host {

// A connector let go whose record is not in the database yet.
struct PendingRecord {
    // What the store held when it was let go.
    ConnectorGaps mine;
    // Set when someone else recorded the connector after it was read: their record,
    // which mine would overwrite. Such a record waits for a decision.
    std::optional<RecordedConnector> theirs;

    bool Conflicting() const { return theirs.has_value(); }
};

// The records held back, in the order their connectors were let go; a connector
// appears once, with what it held when it was last let go.
class PendingRecords {
  public:
    void Hold(ConnectorGaps record);
    void HoldInConflict(ConnectorGaps mine, RecordedConnector theirs);
    // Recorded after all, or given up for theirs.
    void Drop(const std::string& connector);
    // The held record of the connector, or null.
    PendingRecord* Find(const std::string& connector);

    // The records to try again, oldest first: all but the conflicts.
    std::vector<ConnectorGaps> Retryable() const;
    const std::vector<PendingRecord>& Items() const { return m_items; }
    bool Empty() const { return m_items.empty(); }

  private:
    std::vector<PendingRecord> m_items;
};

}  // namespace morvane::host
