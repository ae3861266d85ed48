#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvane::host {

// An input that cannot be read, or that holds more than a program reads. The message names
// the file.
class InputFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How many bytes of one input a program reads at most unless told otherwise (--max-size):
// 1 GiB, six times the largest drawing of the benchmarks.
constexpr std::uint64_t kDefaultInputLimit = std::uint64_t{1} << 30;

// The most bytes any input of this program is read to; set once from its command line.
std::uint64_t InputLimit();
void SetInputLimit(std::uint64_t bytes);

// One file a program reads, read no further than the input limit. A regular file is read
// where it lies, as often as asked. Anything else (a pipe, a FIFO, a process substitution, a
// device) gives its bytes once only, so it is read whole into memory the first time the
// program opens it, and every later opening of the same name in the program reads those
// bytes: what is sniffed is what is parsed.
class InputFile {
  public:
    // Raises InputFileError naming the file when it cannot be opened or read, is a folder
    // (said to be "not `what`"), or holds more than the limit.
    InputFile(const std::filesystem::path& file, const std::string& what);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& Name() const { return m_name; }
    const std::filesystem::path& Path() const { return m_path; }
    // The number of bytes it holds, as far as is known now.
    std::size_t Size() const;
    // Up to `bytes` from `offset` into `into`; how many there were.
    std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t bytes) const;
    // Its first bytes, enough to tell what it holds.
    std::string Head() const;
    // All of it.
    std::string Text() const;

  private:
    [[noreturn]] void TooLarge(std::uint64_t bytes) const;

    std::filesystem::path m_path;
    std::string m_name;
    int m_descriptor = -1;
    std::uint64_t m_size = 0;
    // The bytes of an input read whole, shared with every later opening of its name.
    std::shared_ptr<const std::string> m_held;
};

}  // namespace morvane::host
