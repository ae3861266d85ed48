// The drawing reader: a file is refused naming itself, or read into a drawing that keeps
// the format's promises and comes back the same when written and read again; read in
// small windows or as one document, to the same drawing or the same refusal.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzOracle.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"

namespace {

// The drawing as written again, or the refusal.
std::string Outcome(std::string_view text, std::size_t windowBytes) {
    try {
        return "read: " + morvane::host::DrawingText(morvane::host::ParseDrawing(
                              text, morvane::fuzz::kInputName, windowBytes));
    } catch (const morvane::host::DrawingFileError& error) {
        return error.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto drawing = fuzz::AcceptedBy<host::DrawingFileError>(
        [&] { return host::ParseDrawing(text, fuzz::kInputName); });
    if (drawing) {
        fuzz::CheckDrawing(*drawing);
        fuzz::CheckRoundTrip(*drawing);
    }
    const std::string whole = Outcome(text, 0);
    for (std::size_t windowBytes : {3, 64}) {
        if (Outcome(text, windowBytes) != whole) {
            fuzz::Fail("read in windows of " + std::to_string(windowBytes) +
                       " bytes, not as one document: " + Outcome(text, windowBytes) +
                       "\nas one document: " + whole);
        }
    }
    return 0;
}
