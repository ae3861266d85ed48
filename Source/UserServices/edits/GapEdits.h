#pragma once

#include "analysis/ConnectorGeometry.h"
#include "state/GappingContext.h"

namespace morvane {

// Changes to the bound connector's gap store, and the heal button that follows it.
class GapEdits {
  public:
    GapEdits(GappingContext& context, ConnectorGeometry& geometry)
        : m_context(context), m_geometry(geometry) {}

    void AddStandardGap(const platform::Ref<platform::Object>& crossingObject);
    void AddManualGap(const platform::Ref<platform::Object>& secondPoint);
    // Removes gap `index` (1-based) from the bound connector's store.
    void RemoveSingleGap(std::int32_t index);
    void HealAllGaps();
    void SetHealButtonStatus();

  private:
    GappingContext& m_context;
    ConnectorGeometry& m_geometry;
};

}  // namespace morvane
