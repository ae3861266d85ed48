/*
 * Keeps the held records in a vector, for their order, and a map from connector to position, for
 * lookup. Each change to the vector is followed by a reindexing of the positions it touched, so
 * the two agree whenever a public method returns.
 */
#include "Host/records/PendingRecords.h"

#include <algorithm>

namespace morvane::host {

void PendingRecords::Hold(std::vector<PendingRecord> items) {
    std::unordered_set<std::string> again;
    for (const PendingRecord& item : items) {
        if (m_at.contains(item.mine.connector)) {
            again.insert(item.mine.connector);
        }
    }
    // Dropping the older records first keeps each connector single and moves one let go again to
    // the end. The new items' first position is taken afterwards, because the drop shortens the
    // vector.
    Drop(again);
    const std::size_t first = m_items.size();
    m_items.insert(m_items.end(), std::make_move_iterator(items.begin()),
                   std::make_move_iterator(items.end()));
    IndexFrom(first);
}

void PendingRecords::Drop(const std::string& connector) {
    if (m_at.contains(connector)) {
        Drop(std::unordered_set<std::string>{connector});
    }
}

void PendingRecords::Drop(const std::unordered_set<std::string>& connectors) {
    if (connectors.empty()) {
        return;
    }
    for (const std::string& connector : connectors) {
        m_at.erase(connector);
    }
    std::erase_if(m_items, [&](const PendingRecord& item) {
        return connectors.contains(item.mine.connector);
    });
    // Every item behind a dropped one moves forward: without item 1 of four, items 2 and 3 become
    // 1 and 2.
    IndexFrom(0);
}

PendingRecord* PendingRecords::Find(const std::string& connector) {
    const auto found = m_at.find(connector);
    // The pointer leads into the vector, so it holds only until the next Hold or Drop.
    return found == m_at.end() ? nullptr : &m_items[found->second];
}

std::vector<ConnectorGaps> PendingRecords::Retryable() const {
    std::vector<ConnectorGaps> records;
    for (const PendingRecord& item : m_items) {
        if (!item.Conflicting()) {
            records.push_back(item.mine);
        }
    }
    return records;
}

void PendingRecords::IndexFrom(std::size_t first) {
    for (std::size_t at = first; at < m_items.size(); ++at) {
        m_at.insert_or_assign(m_items[at].mine.connector, at);
    }
}

}  // namespace morvane::host
