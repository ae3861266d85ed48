#pragma once

#include <cstdint>

#include "state/GappingContext.h"

namespace morvane {

// The sizes GetGapSizeSetting answers; any other value is neither.
inline constexpr std::int32_t kStandardSize = 0;
inline constexpr std::int32_t kManualSize = 1;

// Turns clicks into binding, edits and the end of the command.
class ClickHandling {
  public:
    explicit ClickHandling(GappingContext& context) : m_context(context) {}

    void MouseClick(std::int16_t button, double x, double y,
                    const platform::Ref<platform::Object>& located);
    // 0 standard, 1 manual: the bar's choice, or 0 without a bar. Not guarded.
    std::int32_t GetGapSizeSetting();

  private:
    GappingContext& m_context;
};

}  // namespace morvane
