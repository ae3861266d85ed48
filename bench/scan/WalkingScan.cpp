#include "WalkingScan.h"

#include <benchmark/benchmark.h>

#include "platform/DrawingObjects.h"
#include "platform/LateBound.h"

namespace morvane::bench {

std::int32_t WalkEveryObject(Gapping& command, const engine::Sheet& sheet) {
    const platform::Ref<platform::IDrawingObject>& connector = command.State().m_oGraphic;
    std::int32_t crossings = 0;
    for (const platform::Ref<engine::DrawingObject>& object : sheet.AllObjects()) {
        if (platform::SameObject(object, connector)) {
            continue;
        }
        const std::int32_t type = platform::late::Type(object);
        if ((type != platform::kConnectorType && type != platform::kLineType) ||
            !command.ObjectIntersects(object)) {
            continue;
        }
        double x = 0.0;
        double y = 0.0;
        command.GetIntersectionPoint(platform::late::GetGeometry(object), x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        ++crossings;
    }
    return crossings;
}

}  // namespace morvane::bench
