/*
 * Points XDG_RUNTIME_DIR at a temporary folder when it is unset or empty.
 */
#include "Host/session/RuntimeFolder.h"

#include <cstdlib>

namespace morvane::host {

RuntimeFolder::RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        m_private = std::make_unique<TemporaryFolder>("morvane-runtime");
        // Overwriting is needed for a variable set but empty.
        setenv("XDG_RUNTIME_DIR", m_private->Path().c_str(), 1);
    }
}

}  // namespace morvane::host
