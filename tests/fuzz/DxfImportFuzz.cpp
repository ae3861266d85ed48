// The DXF importer: a DXF is refused naming itself, or converted into a drawing that
// keeps the format's promises and comes back the same when written and read again.
#include <cstdint>
#include <string>

#include "FuzzOracle.h"
#include "Host/convert/ConvertError.h"
#include "Host/convert/DxfImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Connectors, lines and other objects each have layers of their own in the seeds.
    host::DxfImportOptions options;
    options.lineLayers = {"*LINE*"};
    const auto imported = fuzz::AcceptedBy<host::ConvertError>(
        [&] { return host::ReadDxf(text, fuzz::kInputName, options); });
    if (imported) {
        fuzz::CheckDrawing(imported->drawing);
        fuzz::CheckRoundTrip(imported->drawing);
    }
    return 0;
}
