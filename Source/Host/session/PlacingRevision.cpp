/*
 * Fetches one connector's history in the server's drawing and has PlacedBy pick the revision.
 */
#include "Host/session/PlacingRevision.h"

#include "Host/records/RevisionGaps.h"

namespace morvane::host {

std::optional<Revision> PlacingRevision(const DatabaseServer& server, const std::string& connector,
                                        const Gap& gap) {
    HistoryFilter filter;
    filter.connector = connector;
    const std::vector<Revision> history = server.Database().History(server.Path(), filter);
    if (const Revision* placed = PlacedBy(history, gap)) {
        // Returned as a copy, since history ends with this call.
        return *placed;
    }
    return std::nullopt;
}

}  // namespace morvane::host
