#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Host/records/GapDatabase.h"

namespace morvane::host {

// A foreign file read before it gave its drawing an identity and its objects names of their
// own kept its records under its path, with its objects numbered in the order of the file
// (W1, L1, ...). Those records become the drawing's under `key`, each object under its name
// now (`numbered`: name to the number it stands in place of). Answers what to tell the user,
// nothing when there was nothing to take; raises DatabaseError.
std::optional<std::string> TakeOverFormerRecords(
    GapDatabase& database, const std::filesystem::path& file, const std::string& key,
    const std::map<std::string, std::string>& numbered);

}  // namespace morvane::host
