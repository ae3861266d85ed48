/*
 * Picks the library's path from where the running executable lies, with a build-time path as
 * fallback.
 */
#include "Host/session/ServerLibrary.h"

#include <system_error>

namespace morvane::host {

std::filesystem::path DefaultServerLibrary() {
    // With an error code, a failed lookup leads to the fallback instead of throwing.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            (program.parent_path() / MORVANE_INSTALLED_LIBRARY).lexically_normal();
        if (std::filesystem::is_regular_file(installed, error)) {
            return installed;
        }
    }
    return MORVANE_LIBRARY_FILE;
}

}  // namespace morvane::host
