#pragma once

#include "state/GappingContext.h"

namespace morvane {

// Changes to the bound connector's gap store, and the heal button that follows it.
class GapEdits {
  public:
    explicit GapEdits(GappingContext& context) : m_context(context) {}

    void AddStandardGap(const platform::Ref<platform::Object>& crossingObject);
    void AddManualGap(const platform::Ref<platform::Object>& secondPoint);
    void RemoveSingleGap();
    void HealAllGaps();
    void SetHealButtonStatus();

  private:
    GappingContext& m_context;
};

}  // namespace morvane
