#pragma once

#include <vector>

namespace morvane::host {

// A gap's two ends, as the gap store keeps them.
struct Gap {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    bool operator==(const Gap&) const = default;
};

using Gaps = std::vector<Gap>;

}  // namespace morvane::host
