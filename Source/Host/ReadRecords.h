#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Host/GapDatabase.h"

namespace morvane::host {

// The revision at which the host read each connector's record: a recording is
// checked against it, so that what someone else recorded since is never overwritten
// unseen. When the database could not be read, the host shows the drawing's own gaps
// and the records count as unread until the database answers.
class ReadRecords {
  public:
    explicit ReadRecords(const DocumentRecords& read);
    // Nothing read yet; `shown` is what the host shows of each connector meanwhile.
    static ReadRecords Unread(std::map<std::string, Gaps> shown);

    bool Known() const { return m_known; }
    // Takes what the database answers after all. A connector whose record holds what
    // the host showed is read at that record's revision; one whose record holds
    // anything else stays unread, so that recording it is a conflict.
    void Adopt(const DocumentRecords& read);

    // The revision the connector was read at; 0 when no record of it was read.
    std::int64_t BaseOf(const std::string& connector) const;
    void Advance(const std::string& connector, std::int64_t revision);

  private:
    ReadRecords() = default;

    bool m_known = false;
    std::map<std::string, std::int64_t> m_revisions;
    std::map<std::string, Gaps> m_shown;
};

}  // namespace morvane::host
