// The drawing reader: a file is refused naming itself, or read into a drawing that keeps
// the format's promises and comes back the same when written and read again.
#include <cstdint>
#include <string_view>

#include "FuzzOracle.h"
#include "Host/DrawingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto drawing = fuzz::AcceptedBy<host::DrawingFileError>(
        [&] { return host::ParseDrawing(text, fuzz::kInputName); });
    if (drawing) {
        fuzz::CheckDrawing(*drawing);
        fuzz::CheckRoundTrip(*drawing);
    }
    return 0;
}
