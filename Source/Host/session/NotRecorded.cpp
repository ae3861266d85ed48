/*
 * Writes one line for each record the server still holds back, then a closing line with their
 * number and the database's name; with none held back it writes nothing and returns true.
 */
#include "Host/session/NotRecorded.h"

namespace morvane::host {

bool ListNotRecorded(const DatabaseServer& server, std::ostream& diagnostics,
                     std::string_view program) {
    for (const PendingRecord& held : server.Pending()) {
        diagnostics << program << ": not recorded: connector " << held.mine.connector << " with "
                    << held.mine.gaps.size() << (held.mine.gaps.size() == 1 ? " gap" : " gaps");
        // The other side's record is read only for a conflict; any other held record ends its line
        // after the gap count.
        if (held.Conflicting()) {
            diagnostics << ", in conflict with the record someone else made (revision "
                        << held.theirs->revision << ", " << held.theirs->gaps.size() << " gaps)";
        }
        diagnostics << '\n';
    }
    if (!server.Pending().empty()) {
        const std::size_t pending = server.Pending().size();
        diagnostics << program << ": " << pending
                    << (pending == 1 ? " connector of this run is" : " connectors of this run are")
                    << " not recorded in " << server.Database().Name() << '\n';
    }
    return server.Pending().empty();
}

}  // namespace morvane::host
