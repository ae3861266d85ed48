#pragma once

#include <cstdint>

#include "analysis/ConnectorGeometry.h"
#include "platform/Gap.h"
#include "state/GappingContext.h"

namespace morvane {

// The preview shapes added to the dynamic display while the pointer moves.
class PreviewGeometry {
  public:
    PreviewGeometry(GappingContext& context, ConnectorGeometry& geometry)
        : m_context(context), m_geometry(geometry) {}

    // Ticks across `held`, the stored gap that holds the crossing with `gapPoint`; a
    // marker at the crossing when `held` is all zero (no gap holds it).
    void DrawGapGeometry(const platform::Ref<platform::Object>& gapPoint,
                         const platform::Gap& held);
    void DrawOrphanGap(std::int32_t orphanIndex);
    void DrawManualDisplayGeometry(const platform::Ref<platform::Object>& pointerPoint);

  private:
    GappingContext& m_context;
    ConnectorGeometry& m_geometry;
};

}  // namespace morvane
