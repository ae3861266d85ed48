/*
 * Moves a drawing's records from its file path to its key through GapDatabase::TakeOver and turns
 * the outcome into one message for the user. The database is not asked when the path is the key
 * already and no object has a number to replace.
 */
#include "Host/records/FormerRecords.h"

#include "Host/records/DatabasePaths.h"

namespace morvane::host {

std::optional<std::string> TakeOverFormerRecords(
    GapDatabase& database, const std::filesystem::path& file, const std::string& key,
    const std::map<std::string, std::string>& numbered) {
    const std::string path = DocumentPath(file);
    if (path == key && numbered.empty()) {
        return std::nullopt;
    }
    // TakeOver looks names up by their old number, so the map is turned round. Of two names given
    // for one number, the first in map order stays.
    std::map<std::string, std::string> renamed;
    for (const auto& [name, number] : numbered) {
        renamed.emplace(number, name);
    }
    const GapDatabase::TakenOver taken = database.TakeOver(path, key, renamed);
    if (taken.keptApart) {
        return "the records kept for it under its path " + path + " are left there: its id " + key +
               " has records of its own (those of a copy of the same drawing?)";
    }
    if (taken.connectors == 0) {
        return std::nullopt;
    }
    const std::string count =
        std::to_string(taken.connectors) + (taken.connectors == 1 ? " connector" : " connectors");
    return path == key ? "the records of " + count +
                             " numbered in the order of the file now go "
                             "by their entities' handles"
                       : "the records of " + count + " kept under its path now go by its id " + key;
}

}  // namespace morvane::host
