/*
 * Makes a folder under the system's temporary directory and ties its life to one object; the two
 * random numbers in its name keep test processes that run at once apart.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace morvane::host::testing {

// A folder of its own for one test, removed with everything in it afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("morvane-host-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // Taking an error code keeps remove_all from throwing, since an exception leaving a
        // destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy's destructor would delete the folder while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

}  // namespace morvane::host::testing
