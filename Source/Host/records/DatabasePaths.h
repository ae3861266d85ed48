#pragma once

#include <filesystem>
#include <string>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// $XDG_DATA_HOME/morvane/gaps.sqlite, or the same under ~/.local/share; the folder is made.
std::string DefaultDatabase();

// The account the program runs as, which recordings are by unless told otherwise.
std::string LoginName();

// The drawing's identity in the database when its file has none of its own: the
// file's absolute path.
std::string DocumentPath(const std::filesystem::path& drawing);

// The drawing's identity in the database: its own "id" when it has one, so that moving
// or renaming the file keeps its records, else its file's path.
std::string DocumentKey(const Drawing& drawing, const std::filesystem::path& file);

}  // namespace morvane::host
