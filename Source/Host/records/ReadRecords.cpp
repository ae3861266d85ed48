/*
 * Tracks, for each connector, the revision its next recording starts from and the gaps shown at
 * it. The shown gaps hold no empty entries, so a missing connector means one without gaps, and the
 * comparisons rely on that.
 */
#include "Host/records/ReadRecords.h"

namespace morvane::host {

ReadRecords::ReadRecords(const DocumentRecords& read, std::map<std::string, Gaps> own)
    : m_known(true), m_shown(std::move(own)) {
    for (const auto& [connector, record] : read) {
        m_revisions.emplace(connector, record.revision);
        // A record without gaps overrides the drawing's own gaps, so the connector's entry is
        // removed.
        if (record.gaps.empty()) {
            m_shown.erase(connector);
        } else {
            m_shown.insert_or_assign(connector, record.gaps);
        }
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
        if (record.gaps == (shown == m_shown.end() ? kNone : shown->second)) {
            // emplace leaves a revision that Advance has already set as it is.
            m_revisions.emplace(connector, record.revision);
        } else {
            // Without a revision its base stays 0, and a claim at 0 fails because the database has
            // a row.
            m_unsettled.insert(connector);
        }
    }
    m_known = true;
}

std::int64_t ReadRecords::BaseOf(const std::string& connector) const {
    const auto found = m_revisions.find(connector);
    return found == m_revisions.end() ? 0 : found->second;
}

bool ReadRecords::Unchanged(const ConnectorGaps& record) const {
    if (!m_known || m_unsettled.contains(record.connector)) {
        return false;
    }
    const auto shown = m_shown.find(record.connector);
    return shown == m_shown.end() ? record.gaps.empty() : record.gaps == shown->second;
}

void ReadRecords::Advance(const std::string& connector, std::int64_t revision, Gaps gaps) {
    m_revisions[connector] = revision;
    // Once a revision is settled, the connector can be compared again.
    m_unsettled.erase(connector);
    if (gaps.empty()) {
        m_shown.erase(connector);
    } else {
        m_shown.insert_or_assign(connector, std::move(gaps));
    }
}

}  // namespace morvane::host
