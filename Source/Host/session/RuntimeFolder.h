#pragma once

#include <memory>

#include "Host/session/TemporaryFolder.h"

namespace morvane::host {

// Qt keeps per-user runtime files under $XDG_RUNTIME_DIR and warns when it is not set.
// Where it is not, a private folder (mode 0700) takes its place for this run and is
// removed afterwards. Made before the QApplication.
class RuntimeFolder {
  public:
    RuntimeFolder();

  private:
    std::unique_ptr<TemporaryFolder> m_private;
};

}  // namespace morvane::host
