// The KiCad importer: a schematic is refused naming itself, or converted into a drawing
// that keeps the format's promises and comes back the same when written and read again.
#include <cstdint>
#include <string_view>

#include "FuzzOracle.h"
#include "Host/convert/ConvertError.h"
#include "Host/convert/KicadSchematic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto drawing = fuzz::AcceptedBy<host::ConvertError>(
        [&] { return host::ReadKicadSchematic(text, fuzz::kInputName); });
    if (drawing) {
        fuzz::CheckDrawing(*drawing);
        fuzz::CheckRoundTrip(*drawing);
    }
    return 0;
}
