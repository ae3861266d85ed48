#pragma once

#include <filesystem>

namespace morvane::host {

// A folder of the host's own under the system's temporary folder, removed with all it
// holds when this object goes.
class TemporaryFolder {
  public:
    // `prefix` starts the folder's name. Raises std::runtime_error when none can be made.
    explicit TemporaryFolder(const char* prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace morvane::host
