#pragma once

#include <cstdint>

#include "state/GappingContext.h"

namespace morvane {

// The preview shapes added to the dynamic display while the pointer moves.
class PreviewGeometry {
  public:
    explicit PreviewGeometry(GappingContext& context) : m_context(context) {}

    void DrawGapGeometry(const platform::Ref<platform::Object>& gapPoint);
    void DrawOrphanGap(std::int32_t orphanIndex);
    void DrawManualDisplayGeometry(const platform::Ref<platform::Object>& pointerPoint);

  private:
    GappingContext& m_context;
};

}  // namespace morvane
