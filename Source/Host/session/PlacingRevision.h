#pragma once

#include <optional>
#include <string>

#include "Host/drawing/Gap.h"
#include "Host/records/DatabaseServer.h"
#include "Host/records/GapDatabase.h"

namespace morvane::host {

// The revision of the connector, of those the server's drawing has recorded, that placed
// the gap: the first of its latest revisions that all hold it; none when the latest does
// not. Raises DatabaseError.
std::optional<Revision> PlacingRevision(const DatabaseServer& server, const std::string& connector,
                                        const Gap& gap);

}  // namespace morvane::host
