// The drawing reader in its own windows of 1 MiB: the input is put after so much space that
// its entries fall across the first window's end, at a place its first byte chooses, and is
// read to the same drawing, or the same refusal, as it is read in one document.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzOracle.h"
#include "Host/drawing/DrawingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    if (size == 0) {
        return 0;
    }
    // Up to 4 KiB before the end of the first window.
    const std::size_t before = 1 + (static_cast<std::size_t>(data[0]) * 16) % 4096;
    std::string text(host::kDrawingWindowBytes - before, ' ');
    text.append(reinterpret_cast<const char*>(data), size);
    const std::string whole = fuzz::ReadOutcome(text, 0);
    const std::string windowed = fuzz::ReadOutcome(text, host::kDrawingWindowBytes);
    if (windowed != whole) {
        fuzz::Fail("read in windows of 1 MiB: " + windowed + "\nas one document: " + whole);
    }
    return 0;
}
