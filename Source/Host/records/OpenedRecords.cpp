/*
 * Reads a document's records once and derives from them both the gaps to show and the revisions
 * later recordings start from, or falls back to the drawing's own gaps when the read raises a
 * DatabaseError.
 */
#include "Host/records/OpenedRecords.h"

namespace morvane::host {

OpenedRecords ReadAtOpen(GapDatabase& database, const std::string& path,
                         std::map<std::string, Gaps> own, std::ostream& diagnostics) {
    DocumentRecords records;
    try {
        records = database.Read(path);
        // Records left out do not fail the opening; they are only reported.
        for (const std::string& leftOut : database.LeftOut()) {
            diagnostics << "morvane-host: " << database.Name() << ": " << leftOut << "; left out\n";
        }
    } catch (const DatabaseError& error) {
        diagnostics << "morvane-host: " << error.what()
                    << "; showing the drawing's own gaps, and recording none of them over what"
                       " the database holds until it has been read\n";
        return OpenedRecords{{}, ReadRecords::Unread(std::move(own))};
    }
    std::map<std::string, Gaps> recorded;
    for (const auto& [connector, record] : records) {
        // A record without gaps is entered too, so "recorded as empty" stays distinct from "not
        // recorded".
        recorded.emplace(connector, record.gaps);
    }
    return OpenedRecords{std::move(recorded), ReadRecords(records, std::move(own))};
}

}  // namespace morvane::host
