#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "Host/records/GapDatabase.h"

namespace morvane::host {

// The connectors given to one update of a document's record, each once, as it was
// given last and in the order of its last giving. A connector given again is found
// through an index, so an update of n connectors takes time in proportion to n.
class UpdateQueue {
  public:
    void Give(ConnectorGaps record);
    // Takes out what is queued, leaving the queue empty.
    std::vector<ConnectorGaps> Take();
    bool Empty() const { return m_records.empty(); }

  private:
    // Every record given, those given again since included.
    std::vector<ConnectorGaps> m_records;
    // Where each connector's last record is in m_records.
    std::unordered_map<std::string, std::size_t> m_last;
};

}  // namespace morvane::host
