/*
 * Tracks the revision each connector was read at, as the base for later recordings. After Unread,
 * Adopt fills it from the database's answer; Advance then sets a connector's new base.
 */
#include "Host/ReadRecords.h"

namespace morvane::host {

ReadRecords::ReadRecords(const DocumentRecords& read) : m_known(true) {
    for (const auto& [connector, record] : read) {
        m_revisions.emplace(connector, record.revision);
    }
}

ReadRecords ReadRecords::Unread(std::map<std::string, Gaps> shown) {
    ReadRecords records;
    records.m_shown = std::move(shown);
    return records;
}

void ReadRecords::Adopt(const DocumentRecords& read) {
    static const Gaps kNone;
    for (const auto& [connector, record] : read) {
        const auto shown = m_shown.find(connector);
        // A connector that was not shown counts as shown without gaps, so an empty record matches
        // it. A revision already set by Advance stays, since emplace does not overwrite.
        if (record.gaps == (shown == m_shown.end() ? kNone : shown->second)) {
            m_revisions.emplace(connector, record.revision);
        }
    }
    m_shown.clear();
    m_known = true;
}

std::int64_t ReadRecords::BaseOf(const std::string& connector) const {
    const auto found = m_revisions.find(connector);
    return found == m_revisions.end() ? 0 : found->second;
}

void ReadRecords::Advance(const std::string& connector, std::int64_t revision) {
    m_revisions[connector] = revision;
}

}  // namespace morvane::host
