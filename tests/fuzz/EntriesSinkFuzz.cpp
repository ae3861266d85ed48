// The entries sink that run and gap-all read into: a drawing read in windows straight into
// the engine's store holds what the same drawing read into items holds, object for object,
// point for point and gap for gap, or it is refused the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzOracle.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingReader.h"
#include "Host/session/EngineEntries.h"

namespace {

using namespace morvane;

// The drawing read into the engine's store, its objects left there; or the refusal.
std::string IntoEngine(std::string_view text, host::EngineEntries& entries, host::Drawing& header) {
    std::size_t read = 0;
    const auto next = [&] {
        const std::string_view window = text.substr(read, host::kDrawingWindowBytes);
        read += window.size();
        return window;
    };
    try {
        header = host::ReadDrawing(fuzz::kInputName, entries, host::kDrawingWindowBytes, next,
                                   [&] { return simdjson::padded_string(text); });
        return {};
    } catch (const host::DrawingFileError& error) {
        return error.what();
    }
}

void CheckSameObjects(const host::EngineEntries& entries, const host::Drawing& items) {
    if (entries.Count() != items.objects.size()) {
        fuzz::Fail("the engine holds " + std::to_string(entries.Count()) + " objects, the items " +
                   std::to_string(items.objects.size()));
    }
    for (std::size_t i = 0; i < entries.Count(); ++i) {
        const host::DrawingItem& item = items.objects[i];
        if (entries.Id(i) != item.id || entries.PointCount(i) != item.points.size() ||
            entries.GapCount(i) != item.gaps.size()) {
            fuzz::Fail("object " + std::to_string(i) + " is not the same in the engine");
        }
        for (std::size_t k = 0; k < item.points.size(); ++k) {
            if (!(entries.PointAt(i, k) == item.points[k])) {
                fuzz::Fail("object " + item.id + " point " + std::to_string(k) + " differs");
            }
        }
        for (std::size_t k = 0; k < item.gaps.size(); ++k) {
            if (!(entries.GapAt(i, k) == item.gaps[k])) {
                fuzz::Fail("object " + item.id + " gap " + std::to_string(k) + " differs");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto items = fuzz::AcceptedBy<host::DrawingFileError>(
        [&] { return host::ParseDrawing(text, fuzz::kInputName); });
    host::EngineEntries entries;
    host::Drawing header;
    const std::string refused = IntoEngine(text, entries, header);
    if (!items) {
        if (refused.empty()) {
            fuzz::Fail("the engine's store took a drawing the items refused");
        }
        return 0;
    }
    if (!refused.empty()) {
        fuzz::Fail("the engine's store refused a drawing the items took: " + refused);
    }
    CheckSameObjects(entries, *items);
    host::Drawing itemsHeader = *items;
    itemsHeader.objects.clear();
    if (!(header == itemsHeader)) {
        fuzz::Fail("the drawing read into the engine has another header");
    }
    return 0;
}
