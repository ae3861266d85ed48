/*
 * Keeps a registry as one JSON file that is replaced whole, never edited in place. Update holds a
 * lock on the store's folder while it reads, lets the caller change the document and writes it
 * back. Read checks the file's shape before handing it out, and Write fills a temporary file
 * beside the store and renames it over the old one. A reader without the lock therefore sees the
 * old store or the new one, not a mixture. Failures surface as StoreError with a StoreFault
 * telling their kind.
 */
#include "library/registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace morvane::registry {

namespace {

constexpr const char* kFormat = "morvane-registry";
constexpr int kVersion = 1;
constexpr const char* kSections[] = {kTypeLibraries, kClasses, kProgIds, kInterfaces};
// Used only when there is no store yet; otherwise the existing file's permissions are kept.
constexpr mode_t kNewStoreMode = 0644;

std::string Named(const std::filesystem::path& file) {
    return "registry store " + file.string();
}

std::string SystemError(int error) {
    return std::strerror(error);
}

[[noreturn]] void Corrupt(const std::filesystem::path& file, const std::string& why) {
    throw StoreError(StoreFault::Corrupt, Named(file) + " is corrupt: " + why);
}

nlohmann::json EmptyStore() {
    nlohmann::json document = {{"format", kFormat}, {"version", kVersion}};
    for (const char* section : kSections) {
        document[section] = nlohmann::json::object();
    }
    return document;
}

// Also completes the document: a missing section is added as an empty object, so callers can rely
// on all of kSections being there. A section or entry of the wrong kind is refused, not repaired.
void Check(const std::filesystem::path& file, nlohmann::json& document) {
    if (!document.is_object()) {
        Corrupt(file, "it is not a JSON object");
    }
    const auto format = document.find("format");
    if (format == document.end() || *format != kFormat) {
        Corrupt(file, std::string("\"format\" is not \"") + kFormat + "\"");
    }
    const auto version = document.find("version");
    // The integer test is needed because the JSON library compares numbers by value, so 1.0 would
    // otherwise equal 1.
    if (version == document.end() || !version->is_number_integer() || *version != kVersion) {
        Corrupt(file, "\"version\" is not " + std::to_string(kVersion));
    }
    for (const char* section : kSections) {
        auto found = document.find(section);
        if (found == document.end()) {
            document[section] = nlohmann::json::object();
            continue;
        }
        if (!found->is_object()) {
            Corrupt(file, std::string("\"") + section + "\" is not an object");
        }
        for (const auto& [key, entry] : found->items()) {
            if (!entry.is_object()) {
                Corrupt(file, std::string("entry \"") + key + "\" of \"" + section +
                                  "\" is not an object");
            }
        }
    }
}

// The temporary file beside the store, removed unless it has become the store.
class TemporaryFile {
  public:
    // Made in the store's own folder because rename can only replace a file within one file
    // system. For "/a/store" the name starts with "/a/.store." and mkstemp writes its six random
    // characters over the X's in m_path itself.
    explicit TemporaryFile(const std::filesystem::path& store) {
        const std::filesystem::path folder =
            store.has_parent_path() ? store.parent_path() : std::filesystem::path(".");
        m_path = (folder / ("." + store.filename().string() + ".XXXXXX")).string();
        m_descriptor = ::mkstemp(m_path.data());
        if (m_descriptor < 0) {
            throw StoreError(StoreFault::Unwritable, Named(store) +
                                                         " cannot be written: no temporary "
                                                         "file in " +
                                                         folder.string() + ": " +
                                                         SystemError(errno));
        }
    }
    ~TemporaryFile() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        if (!m_renamed) {
            ::unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Descriptor() const { return m_descriptor; }
    const std::string& Path() const { return m_path; }
    // Closes it, answering errno on failure (0 on success).
    int Close() {
        const int result = ::close(m_descriptor);
        // Cleared even when close fails, so the destructor does not close the same number again,
        // which might by then belong to another file.
        m_descriptor = -1;
        return result == 0 ? 0 : errno;
    }
    void Renamed() { m_renamed = true; }

  private:
    std::string m_path;
    int m_descriptor = -1;
    bool m_renamed = false;
};

[[noreturn]] void Unwritable(const std::filesystem::path& file, const std::string& step,
                             int error) {
    throw StoreError(StoreFault::Unwritable,
                     Named(file) + " cannot be written: " + step + ": " + SystemError(error));
}

// write may take fewer bytes than asked: if 4 of 10 go out, the next round starts at offset 4 with
// 6 left. An interrupted call that wrote nothing is simply repeated.
void WriteAll(const std::filesystem::path& file, int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(descriptor, text.data() + written, text.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            Unwritable(file, "writing", errno);
        }
        written += static_cast<std::size_t>(result);
    }
}

// The rename is on disk only once the folder is; a failure here leaves the new store
// in place, so it is not reported as a failed write.
void FlushFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// An exclusive lock on the folder of a store, which leaves no file behind. A folder
// that cannot be opened holds no store to protect: what follows fails on its own.
class FolderLock {
  public:
    // The folder is locked and not the store, since each write puts a new file under the store's
    // name and a lock on the old one would no longer keep others out. O_CLOEXEC stops programs
    // started meanwhile from inheriting the lock.
    explicit FolderLock(const std::filesystem::path& store) {
        const std::filesystem::path folder =
            store.has_parent_path() ? store.parent_path() : std::filesystem::path(".");
        m_descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_descriptor < 0) {
            return;
        }
        // Waits as long as another holder has the lock; a signal only restarts the wait.
        while (::flock(m_descriptor, LOCK_EX) != 0) {
            if (errno != EINTR) {
                // Saved first because close may change errno. The descriptor is closed by hand, as
                // the destructor does not run when the constructor throws.
                const int error = errno;
                ::close(m_descriptor);
                throw StoreError(StoreFault::Unwritable,
                                 Named(store) + " cannot be locked: " + SystemError(error));
            }
        }
    }
    // Closing the descriptor is what gives up the lock.
    ~FolderLock() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int m_descriptor = -1;
};

}  // namespace

// Reading happens under the lock, or two updaters could start from the same document and the later
// write would lose the earlier change. When change answers false nothing is written, so a missing
// store stays missing. change must not call Update on a store in the same folder: that call would
// open the folder anew and wait forever for the lock held here.
void RegistryStore::Update(IfMissing ifMissing,
                           const std::function<bool(nlohmann::json&)>& change) const {
    const FolderLock lock(m_file);
    nlohmann::json document = Read(ifMissing);
    if (change(document)) {
        Write(document);
    }
}

nlohmann::json RegistryStore::Read(IfMissing ifMissing) const {
    std::error_code error;
    const auto status = std::filesystem::status(m_file, error);
    // Tested before error, which may be set for a missing file as well.
    if (status.type() == std::filesystem::file_type::not_found) {
        if (ifMissing == IfMissing::ReadEmpty) {
            return EmptyStore();
        }
        throw StoreError(StoreFault::Missing, Named(m_file) + " does not exist");
    }
    if (error) {
        throw StoreError(StoreFault::Unreadable,
                         Named(m_file) + " cannot be read: " + error.message());
    }
    // status follows symbolic links, so a link to a regular file passes, while a folder or a pipe
    // stops here before it is opened.
    if (status.type() != std::filesystem::file_type::regular) {
        throw StoreError(StoreFault::Unreadable,
                         Named(m_file) + " cannot be read: it is not a regular file");
    }
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        throw StoreError(StoreFault::Unreadable,
                         Named(m_file) + " cannot be read: " + SystemError(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw StoreError(StoreFault::Unreadable,
                         Named(m_file) + " cannot be read: " + SystemError(errno));
    }
    nlohmann::json document;
    try {
        // An empty file is not valid JSON either, so it is reported as corrupt and not taken for
        // an empty store.
        document = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& failure) {
        Corrupt(m_file, std::string("not JSON: ") + failure.what());
    }
    Check(m_file, document);
    return document;
}

void RegistryStore::Write(const nlohmann::json& document) const {
    // The text is complete before any file is touched, so a document that cannot be serialised
    // leaves the store as it was.
    const std::string text = document.dump(2) + "\n";
    mode_t mode = kNewStoreMode;
    struct stat existing {};
    if (::stat(m_file.c_str(), &existing) == 0) {
        // Drops the file type bits and keeps the permissions: 0100640 becomes 0640.
        mode = existing.st_mode & 07777;
    }

    TemporaryFile temporary(m_file);
    WriteAll(m_file, temporary.Descriptor(), text);
    // mkstemp creates the file for its owner alone, so the mode must be set explicitly; fchmod is
    // not subject to the umask.
    if (::fchmod(temporary.Descriptor(), mode) != 0) {
        Unwritable(m_file, "setting its permissions", errno);
    }
    // The contents must reach the disk before the rename, or a crash could leave the store's name
    // on an incomplete file.
    if (::fsync(temporary.Descriptor()) != 0) {
        Unwritable(m_file, "flushing it to disk", errno);
    }
    if (const int error = temporary.Close(); error != 0) {
        Unwritable(m_file, "closing it", error);
    }
    // Replaces the store in one step. If it fails, the old store stays and the destructor of
    // temporary removes the new file.
    if (::rename(temporary.Path().c_str(), m_file.c_str()) != 0) {
        Unwritable(m_file, "replacing it", errno);
    }
    // The temporary name is no longer in use, so the destructor must not unlink it.
    temporary.Renamed();
    FlushFolder(m_file);
}

}  // namespace morvane::registry
