#pragma once

#include <map>
#include <ostream>
#include <string>

#include "Host/drawing/Gap.h"
#include "Host/records/GapDatabase.h"
#include "Host/records/ReadRecords.h"

namespace morvane::host {

// What a host reads of a document's records when it opens its drawing: the gaps to
// show for the connectors recorded, and the revisions its recordings are checked
// against. When the database cannot be read, that is told on `diagnostics`, the
// drawing's own gaps (`own`: those of each connector that has some) are shown and the
// records count as unread.
struct OpenedRecords {
    std::map<std::string, Gaps> recorded;
    ReadRecords read;
};

OpenedRecords ReadAtOpen(GapDatabase& database, const std::string& path,
                         std::map<std::string, Gaps> own, std::ostream& diagnostics);

}  // namespace morvane::host
