#include "Host/records/PendingRecords.h"

#include <algorithm>

namespace morvane::host {

void PendingRecords::Hold(ConnectorGaps record) {
    Drop(record.connector);
    m_items.push_back(PendingRecord{std::move(record), std::nullopt});
}

void PendingRecords::HoldInConflict(ConnectorGaps mine, RecordedConnector theirs) {
    Drop(mine.connector);
    m_items.push_back(PendingRecord{std::move(mine), std::move(theirs)});
}

void PendingRecords::Drop(const std::string& connector) {
    std::erase_if(m_items,
                  [&](const PendingRecord& item) { return item.mine.connector == connector; });
}

PendingRecord* PendingRecords::Find(const std::string& connector) {
    auto found = std::find_if(m_items.begin(), m_items.end(), [&](const PendingRecord& item) {
        return item.mine.connector == connector;
    });
    return found == m_items.end() ? nullptr : &*found;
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

}  // namespace morvane::host
