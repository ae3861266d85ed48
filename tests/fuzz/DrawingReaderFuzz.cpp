// The drawing reader: a file is refused naming itself, or read into a drawing that keeps
// the format's promises and comes back the same when written and read again; read in
// small windows or as one document, to the same drawing or the same refusal.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzOracle.h"
#include "Host/drawing/DrawingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto drawing = fuzz::AcceptedBy<host::DrawingFileError>(
        [&] { return host::ParseDrawing(text, fuzz::kInputName); });
    if (drawing) {
        fuzz::CheckDrawing(*drawing);
        fuzz::CheckRoundTrip(*drawing);
    }
    const std::string whole = fuzz::ReadOutcome(text, 0);
    for (std::size_t windowBytes : {3, 64}) {
        if (fuzz::ReadOutcome(text, windowBytes) != whole) {
            fuzz::Fail("read in windows of " + std::to_string(windowBytes) +
                       " bytes, not as one document: " + fuzz::ReadOutcome(text, windowBytes) +
                       "\nas one document: " + whole);
        }
    }
    return 0;
}
