#pragma once

#include <cstdint>

namespace morvane::platform {

// The standard gap's half-width, from the crossing to each end, of a drawing that
// sets no size of its own.
inline constexpr double kStandardHalfGap = 0.003;

// A gap's two ends, as a gap store keeps them.
struct Gap {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    bool operator==(const Gap&) const = default;
};

// A gap with its 1-based index in its store.
struct StoredGap {
    std::int32_t index = 0;
    Gap gap;
};

}  // namespace morvane::platform
