/*
 * Supplies the default database file, the recording user's name and the key under which a
 * drawing's records are stored.
 */
#include "Host/records/DatabasePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace morvane::host {

std::string LoginName() {
    // The effective user decides, and USER is asked only when the account has no entry.
    if (const passwd* account = getpwuid(geteuid()); account != nullptr && account->pw_name) {
        return account->pw_name;
    }
    const char* named = std::getenv("USER");
    return named != nullptr ? named : "";
}

std::string DefaultDatabase() {
    std::filesystem::path folder;
    // A variable that is set but empty counts as unset.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        folder = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::filesystem::path(home) / ".local" / "share";
    } else {
        folder = std::filesystem::current_path();
    }
    folder /= "morvane";
    // A folder that cannot be made is not reported here; the path is returned all the same.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / "gaps.sqlite").string();
}

std::string DocumentPath(const std::filesystem::path& drawing) {
    std::error_code error;
    // Links are resolved, so a drawing reached by two routes has one key.
    auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(drawing), error);
    return error ? std::filesystem::absolute(drawing).string() : path.string();
}

std::string DocumentKey(const Drawing& drawing, const std::filesystem::path& file) {
    return drawing.id.empty() ? DocumentPath(file) : drawing.id;
}

}  // namespace morvane::host
