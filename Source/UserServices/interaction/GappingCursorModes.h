/*
 * Numbers the pointer pictures; ShowCursor uses the value as the picture's position in its list.
 */
#pragma once

#include <cstdint>

namespace morvane {

enum GappingCursorModes : std::int32_t {
    HEAL_CURSOR = 1,
    GAP_CURSOR = 2,
};

}  // namespace morvane
