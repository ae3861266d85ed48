/*
 * Opens an input and gives out its bytes by offset, up to a limit shared by the whole process. A
 * regular file stays open and is read on demand. Anything else, such as a pipe, can be read just
 * once, so the constructor reads it whole and keeps it by name, and a later InputFile of that name
 * shares the same bytes. Head and Text go through ReadAt or the held bytes, so they need not know
 * which kind it is.
 */
#include "Host/drawing/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace morvane::host {

namespace {

constexpr std::size_t kHeadBytes = 256;
// What a non-regular input is read in.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

std::atomic<std::uint64_t> g_limit{kDefaultInputLimit};

// The inputs read whole so far, by the name they were opened by.
struct HeldInputs {
    // Guards the map only; the texts are constant once stored and are read without it.
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const std::string>> byName;
};

HeldInputs& Held() {
    static HeldInputs held;
    return held;
}

std::string Reason() {
    return std::strerror(errno);
}

// Uses the largest unit that divides the number exactly: 1.5 GiB reads as 1536 MiB, and 1000 as
// 1000 bytes.
std::string Bytes(std::uint64_t bytes) {
    if (bytes % (std::uint64_t{1} << 30) == 0) {
        return std::to_string(bytes >> 30) + " GiB";
    }
    if (bytes % (std::uint64_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::uint64_t InputLimit() {
    return g_limit.load();
}

// Applies to files already open too, as ReadAt asks for the limit on each read from a file.
void SetInputLimit(std::uint64_t bytes) {
    g_limit.store(bytes);
}

InputFile::InputFile(const std::filesystem::path& file, const std::string& what)
    : m_path(file), m_name(file.string()) {
    {
        HeldInputs& held = Held();
        // Held for this block only, since reading a pipe below can wait for a long time.
        const std::lock_guard guard(held.lock);
        if (const auto found = held.byName.find(m_name); found != held.byName.end()) {
            m_held = found->second;
            return;
        }
    }
    m_descriptor = ::open(m_name.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0) {
        throw InputFileError(m_name + ": cannot be opened: " + Reason());
    }
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0) {
        // Taken before the close, which may change errno. The failing paths close the descriptor
        // themselves because the destructor does not run when a constructor throws.
        const std::string why = Reason();
        ::close(m_descriptor);
        throw InputFileError(m_name + ": cannot be read: " + why);
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(m_descriptor);
        throw InputFileError(m_name + ": is a folder, not " + what);
    }
    if (S_ISREG(status.st_mode)) {
        m_size = static_cast<std::uint64_t>(status.st_size);
        if (m_size > InputLimit()) {
            ::close(m_descriptor);
            TooLarge(m_size);
        }
        // The descriptor stays open for ReadAt, and the destructor closes it.
        return;
    }
    // In blocks, so that nothing is copied while the size is unknown, and to one byte past the
    // limit, which tells a larger input from one of the limit.
    const std::uint64_t limit = InputLimit();
    std::vector<std::string> blocks;
    std::uint64_t total = 0;
    for (bool ended = false; !ended;) {
        std::string block(kBlockBytes, '\0');
        std::size_t filled = 0;
        // A pipe may hand over fewer bytes than asked for, so the block is filled by several
        // reads; only a read of 0 bytes means the end.
        while (filled < block.size()) {
            const ::ssize_t got =
                ::read(m_descriptor, block.data() + filled, block.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                const std::string why = Reason();
                ::close(m_descriptor);
                throw InputFileError(m_name + ": cannot be read: " + why);
            }
            if (got == 0) {
                ended = true;
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        block.resize(filled);
        total += filled;
        // Checked after each block, so an endless input stops within one block past the limit.
        if (total > limit) {
            ::close(m_descriptor);
            TooLarge(total);
        }
        blocks.push_back(std::move(block));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(total));
    for (std::string& block : blocks) {
        bytes += block;
        // Frees the block as soon as it is copied; clearing it would keep its memory.
        std::string().swap(block);
    }
    ::close(m_descriptor);
    // Tells the destructor that nothing is left to close.
    m_descriptor = -1;
    m_held = std::make_shared<const std::string>(std::move(bytes));
    HeldInputs& held = Held();
    const std::lock_guard guard(held.lock);
    // If another thread stored the same name meanwhile, its text stays in the map and this object
    // keeps its own.
    held.byName.emplace(m_name, m_held);
}

InputFile::~InputFile() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

// Throws in every case; the callers count on it not returning.
void InputFile::TooLarge(std::uint64_t bytes) const {
    // Of an input read whole, only the first byte past the limit is known.
    const std::string held = m_held || m_size == 0 || bytes != m_size
                                 ? "more than " + Bytes(InputLimit())
                                 : Bytes(bytes) + ", more than " + Bytes(InputLimit());
    throw InputFileError(m_name + ": holds " + held +
                         ", the most an input is read to (--max-size BYTES reads more)");
}

std::size_t InputFile::Size() const {
    return m_held ? m_held->size() : static_cast<std::size_t>(m_size);
}

// Returns fewer bytes than asked for only at the end of the input, and 0 beyond it. pread takes
// its own offset and leaves the file's position alone, so calls do not disturb each other.
std::size_t InputFile::ReadAt(std::uint64_t offset, char* into, std::size_t bytes) const {
    if (m_held) {
        // Comes before the subtraction, which would wrap round for an offset past the end.
        if (offset >= m_held->size()) {
            return 0;
        }
        const std::size_t count = std::min<std::size_t>(bytes, m_held->size() - offset);
        std::memcpy(into, m_held->data() + offset, count);
        return count;
    }
    std::size_t done = 0;
    while (done < bytes) {
        const ::ssize_t got =
            ::pread(m_descriptor, into + done, bytes - done, static_cast<::off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw InputFileError(m_name + ": cannot be read: " + Reason());
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // A file that grew while it was read is held to the limit as well.
    if (offset + done > InputLimit()) {
        TooLarge(offset + done);
    }
    return done;
}

std::string InputFile::Head() const {
    std::string head(kHeadBytes, '\0');
    // An input shorter than the head gives just what it has.
    head.resize(ReadAt(0, head.data(), head.size()));
    return head;
}

std::string InputFile::Text() const {
    if (m_held) {
        return *m_held;
    }
    std::string text(Size(), '\0');
    text.resize(ReadAt(0, text.data(), text.size()));
    // Whatever was added since it was opened.
    char block[1 << 16];
    // A file of 100 bytes that has grown to 130 gives 100 above, then 30 from offset 100, then 0,
    // which ends the loop.
    for (std::size_t got = 0; (got = ReadAt(text.size(), block, sizeof block)) > 0;) {
        text.append(block, got);
    }
    return text;
}

}  // namespace morvane::host
