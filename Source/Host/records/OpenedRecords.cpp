#include "Host/records/OpenedRecords.h"

namespace morvane::host {

namespace {

// The drawing's own gaps of each connector that has some: what the host shows of it
// where the database holds no record, or holds none that was read.
std::map<std::string, Gaps> OwnGaps(const EngineEntries& entries) {
    std::map<std::string, Gaps> gaps;
    for (const auto& [position, held] : entries.FileGaps()) {
        gaps.emplace(entries.Id(position), held);
    }
    return gaps;
}

}  // namespace

OpenedRecords ReadAtOpen(GapDatabase& database, const std::string& path,
                         const EngineEntries& entries, std::ostream& diagnostics) {
    DocumentRecords records;
    try {
        records = database.Read(path);
        for (const std::string& leftOut : database.LeftOut()) {
            diagnostics << "morvane-host: " << database.Name() << ": " << leftOut << "; left out\n";
        }
    } catch (const DatabaseError& error) {
        diagnostics << "morvane-host: " << error.what()
                    << "; showing the drawing's own gaps, and recording none of them over what"
                       " the database holds until it has been read\n";
        return OpenedRecords{{}, ReadRecords::Unread(OwnGaps(entries))};
    }
    std::map<std::string, Gaps> recorded;
    for (const auto& [connector, record] : records) {
        recorded.emplace(connector, record.gaps);
    }
    return OpenedRecords{std::move(recorded), ReadRecords(records, OwnGaps(entries))};
}

}  // namespace morvane::host
