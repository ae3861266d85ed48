/*
 * Checks how InputFile takes in bytes from regular files, folders, a device and a FIFO, and how it
 * words a refusal. The size limit is shared by the whole program, so a guard object changes it for
 * one test and puts it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>

#include "Host/drawing/InputFile.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

// The limit of the program for one test.
class InputLimitOf {
  public:
    // The old limit is read in the initializer, before the body replaces it.
    explicit InputLimitOf(std::uint64_t bytes) : m_before(InputLimit()) { SetInputLimit(bytes); }
    // Also runs when an ASSERT leaves the test early, so later tests do not inherit the small
    // limit.
    ~InputLimitOf() { SetInputLimit(m_before); }
    // A copy would restore the limit a second time, possibly while another guard is in force.
    InputLimitOf(const InputLimitOf&) = delete;
    InputLimitOf& operator=(const InputLimitOf&) = delete;

  private:
    std::uint64_t m_before;
};

// Reads the whole text, so a limit noticed only while reading is reported as well as one noticed
// on opening.
std::string Refusal(const std::filesystem::path& file) {
    try {
        InputFile input(file, "a drawing");
        return "read " + std::to_string(input.Text().size()) + " bytes";
    } catch (const InputFileError& error) {
        return error.what();
    }
}

TEST(InputFile, IsReadWholeOrInPiecesAlike) {
    test::TempFolder folder;
    const std::string text = "{\"format\": \"morvane-drawing\"}\n";
    test::WriteFile(folder / "d.json", text);
    const InputFile input(folder / "d.json", "a drawing");
    EXPECT_EQ(input.Size(), text.size());
    EXPECT_EQ(input.Text(), text);
    EXPECT_EQ(input.Head(), text);
    char piece[8];
    ASSERT_EQ(input.ReadAt(10, piece, sizeof piece), sizeof piece);
    EXPECT_EQ(std::string(piece, sizeof piece), text.substr(10, 8));
    // At the end of the file the answer is 0 bytes, not an error.
    EXPECT_EQ(input.ReadAt(text.size(), piece, sizeof piece), 0u);
}

TEST(InputFile, AnythingPastTheLimitIsRefusedNamingTheFile) {
    test::TempFolder folder;
    test::WriteFile(folder / "big.json", std::string(4096, ' '));
    test::WriteFile(folder / "limit.json", std::string(4095, ' '));
    // Equal to the size of the smaller file, which shows that the limit itself is still allowed
    // and one byte more is not.
    const InputLimitOf limit(4095);
    EXPECT_EQ(Refusal(folder / "limit.json"), "read 4095 bytes");
    EXPECT_EQ(Refusal(folder / "big.json"),
              (folder / "big.json").string() +
                  ": holds 4096 bytes, more than 4095 bytes, the most an input is read to "
                  "(--max-size BYTES reads more)");
    // A device that never ends stops one byte past the limit.
    EXPECT_EQ(Refusal("/dev/zero"),
              "/dev/zero: holds more than 4095 bytes, the most an input is read to (--max-size "
              "BYTES reads more)");
}

TEST(InputFile, AFolderOrAMissingFileIsRefusedNamingIt) {
    test::TempFolder folder;
    EXPECT_EQ(Refusal(folder.Path()), folder.Path().string() + ": is a folder, not a drawing");
    EXPECT_EQ(Refusal(folder / "missing.json"),
              (folder / "missing.json").string() + ": cannot be opened: No such file or directory");
}

// A FIFO gives its bytes once: every opening of it in the program reads what the first read.
TEST(InputFile, AFifoIsReadOnceAndEveryOpeningReadsTheSameBytes) {
    test::TempFolder folder;
    const auto fifo = folder / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text(100000, 'x');
    // Opening a FIFO blocks until the other end is opened too, so writing on this thread would
    // never return.
    std::thread writer([&] { test::WriteFile(fifo, text); });
    const InputFile first(fifo, "a drawing");
    writer.join();
    // Head may hold less than the whole, hence the comparison with a prefix of its own length.
    EXPECT_EQ(first.Head(), text.substr(0, first.Head().size()));
    EXPECT_EQ(first.Text(), text);
    // The writer has finished by now; a real second read of the FIFO would wait forever, so the
    // bytes have to come from the first one.
    const InputFile again(fifo, "a drawing");
    EXPECT_EQ(again.Text(), text);
}

}  // namespace
}  // namespace morvane::host
