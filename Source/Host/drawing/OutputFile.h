#pragma once

#include <QFile>
#include <QSaveFile>
#include <memory>
#include <string>

namespace morvane::host {

// A file a program writes: "-" is standard output; any other name appears whole or not
// at all, written beside the file and put in its place only by Commit. Dropped without
// Commit, nothing of it is left. A name that is no regular file (a device, a pipe) is
// written in place, since putting a file in its place would replace the device itself.
class OutputFile {
  public:
    // Raises std::runtime_error naming the file when it cannot be made.
    explicit OutputFile(std::string name);

    QIODevice& Device();
    const std::string& Name() const { return m_name; }
    // Raises std::runtime_error naming the file when it could not be written.
    void Commit();

  private:
    std::string m_name;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QFile> m_direct;
};

}  // namespace morvane::host
