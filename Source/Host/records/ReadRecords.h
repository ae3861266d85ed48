#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Host/records/GapDatabase.h"

namespace morvane::host {

// The revision at which the host read each connector's record: a recording is
// checked against it, so that what someone else recorded since is never overwritten
// unseen. When the database could not be read, the host shows the drawing's own gaps
// and the records count as unread until the database answers. Beside each revision,
// the gaps the host shows at it (those recorded, or the drawing's own where nothing
// is), so that a connector let go as it was read needs no recording.
class ReadRecords {
  public:
    // `own` is the drawing's own gaps of each connector that has some.
    explicit ReadRecords(const DocumentRecords& read, std::map<std::string, Gaps> own = {});
    // Nothing read yet; `shown` is what the host shows of each connector meanwhile.
    static ReadRecords Unread(std::map<std::string, Gaps> shown);

    bool Known() const { return m_known; }
    // Takes what the database answers after all. A connector whose record holds what
    // the host showed is read at that record's revision; one whose record holds
    // anything else stays unread, so that recording it is a conflict.
    void Adopt(const DocumentRecords& read);

    // The revision the connector was read at; 0 when no record of it was read.
    std::int64_t BaseOf(const std::string& connector) const;
    // Whether the record holds what the host showed of its connector at its base, as
    // read: recording it would change nothing. Never while the records are unread.
    bool Unchanged(const ConnectorGaps& record) const;
    // The connector is at `revision` now, holding `gaps`.
    void Advance(const std::string& connector, std::int64_t revision, Gaps gaps);

  private:
    ReadRecords() = default;

    bool m_known = false;
    std::map<std::string, std::int64_t> m_revisions;
    // What the host shows of each connector that has gaps at its base.
    std::map<std::string, Gaps> m_shown;
    // Connectors whose record, read late, holds something else than was shown.
    std::set<std::string> m_unsettled;
};

}  // namespace morvane::host
