#pragma once

#include <filesystem>
#include <string>

namespace morvane::host {

// $XDG_DATA_HOME/morvane/gaps.sqlite, or the same under ~/.local/share; the folder is made.
std::string DefaultDatabase();

// The drawing's identity in the database when its file has none of its own: the
// file's absolute path.
std::string DocumentPath(const std::filesystem::path& drawing);

}  // namespace morvane::host
