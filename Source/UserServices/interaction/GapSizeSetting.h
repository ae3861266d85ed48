#pragma once

#include <cstdint>

#include "state/GappingState.h"

namespace morvane {

// The sizes GetGapSizeSetting answers; any other value is neither.
inline constexpr std::int32_t kStandardSize = 0;
inline constexpr std::int32_t kManualSize = 1;

// 0 standard, 1 manual: the bar's choice, or 0 without a bar. Not guarded.
std::int32_t GetGapSizeSetting(const GappingState& state);

}  // namespace morvane
