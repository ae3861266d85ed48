#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
// appears once, with what it held when it was last let go. A connector is found
// through an index, and a whole batch is held or dropped in one pass, so that a
// record of many connectors takes time in proportion to their number.
class PendingRecords {
  public:
    // Holds each of `items` (one per connector), after what is held already.
    void Hold(std::vector<PendingRecord> items);
    // Recorded after all, or given up for theirs.
    void Drop(const std::string& connector);
    void Drop(const std::unordered_set<std::string>& connectors);
    // The held record of the connector, or null.
    PendingRecord* Find(const std::string& connector);
    bool Holds(const std::string& connector) const { return m_at.contains(connector); }

    // The records to try again, oldest first: all but the conflicts.
    std::vector<ConnectorGaps> Retryable() const;
    const std::vector<PendingRecord>& Items() const { return m_items; }
    bool Empty() const { return m_items.empty(); }

  private:
    void IndexFrom(std::size_t first);

    std::vector<PendingRecord> m_items;
    // Where each connector is in m_items.
    std::unordered_map<std::string, std::size_t> m_at;
};

}  // namespace morvane::host
