/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "Host/session/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace morvane::host {

TemporaryFolder::TemporaryFolder(const char* prefix) {
    std::string name = (std::filesystem::temp_directory_path() / prefix).string() + ".XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the path is taken from name only
    // afterwards.
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder " + name + ": " +
                                 std::strerror(errno));
    }
    m_path = name;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace morvane::host
