#pragma once

#include <cstdint>
#include <optional>

#include "analysis/ConnectorGeometry.h"
#include "platform/Gap.h"
#include "state/GappingContext.h"

namespace morvane {

// What the pointer aims at, and whether a crossing already lies in a gap.
class Proximity {
  public:
    Proximity(GappingContext& context, ConnectorGeometry& geometry)
        : m_context(context), m_geometry(geometry) {}

    // The nearest crossing object; or empty with gapIndex the 1-based index of a
    // nearer orphan gap (0 when there is none).
    platform::Ref<platform::Object> FindClosestObject(double x, double y, std::int32_t& gapIndex);
    // The stored gap that holds the crossing with `geometry`, the first of several;
    // none after a reported failure.
    std::optional<platform::StoredGap> IsGapped(const platform::Ref<platform::Object>& geometry);

  private:
    GappingContext& m_context;
    ConnectorGeometry& m_geometry;
};

}  // namespace morvane
