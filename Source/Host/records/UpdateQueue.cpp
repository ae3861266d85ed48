/*
 * Puts off dropping replaced records: Give empties the older one where it lies and points the
 * index at the newer, and Take sifts out the emptied ones in one pass.
 */
#include "Host/records/UpdateQueue.h"

namespace morvane::host {

void UpdateQueue::Give(ConnectorGaps record) {
    const auto [last, added] = m_last.try_emplace(record.connector, m_records.size());
    if (!added) {
        // Its earlier record is given up; its gaps need not be kept until Take.
        m_records[last->second].gaps = Gaps{};
        last->second = m_records.size();
    }
    m_records.push_back(std::move(record));
}

std::vector<ConnectorGaps> UpdateQueue::Take() {
    std::vector<ConnectorGaps> records = std::move(m_records);
    m_records.clear();
    if (m_last.size() != records.size()) {
        std::vector<ConnectorGaps> kept;
        kept.reserve(m_last.size());
        for (std::size_t at = 0; at < records.size(); ++at) {
            // Given A, B, A, the index holds A at 2 and B at 1, so place 0 is skipped and B, A
            // remain.
            if (m_last.at(records[at].connector) == at) {
                kept.push_back(std::move(records[at]));
            }
        }
        records = std::move(kept);
    }
    m_last.clear();
    return records;
}

}  // namespace morvane::host
