/*
 * Counts the objects crossing the bound connector by visiting the whole sheet, so the cost grows
 * with the sheet's size.
 */
#include "WalkingScan.h"

#include <benchmark/benchmark.h>

#include "platform/DrawingObjects.h"
#include "platform/LateBound.h"

namespace morvane::bench {

std::int32_t WalkEveryObject(GappingParts& parts, const engine::Sheet& sheet) {
    const platform::Ref<platform::IDrawingObject>& connector = parts.context.state.m_oGraphic;
    std::int32_t crossings = 0;
    for (const platform::Ref<engine::DrawingObject>& object : sheet.AllObjects()) {
        // The connector may itself be among the sheet's objects and must not count as crossing
        // itself.
        if (platform::SameObject(object, connector)) {
            continue;
        }
        const std::int32_t type = platform::late::Type(object);
        // The type is checked first, so ObjectIntersects runs only for connectors and lines.
        if ((type != platform::kConnectorType && type != platform::kLineType) ||
            !parts.scan.ObjectIntersects(object)) {
            continue;
        }
        const auto crossing =
            parts.geometry.GetIntersectionPoint(platform::late::GetGeometry(object));
        // Nothing else uses the point, so this keeps the compiler from discarding it.
        benchmark::DoNotOptimize(crossing);
        ++crossings;
    }
    return crossings;
}

}  // namespace morvane::bench
