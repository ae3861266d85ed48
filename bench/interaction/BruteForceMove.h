#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Shape.h"
#include "PlainDrawing.h"

namespace morvane::bench {

enum class Size { Standard, Manual };

struct MoveOutcome {
    // A click would heal a gap.
    bool heal = false;
    // How many segments of the connector the tested geometry meets.
    std::size_t meetings = 0;
};

// What one pointer move shows, worked out the plain way: every vertex marked, every
// crossing line measured, every segment of the connector tried, every gap looked at.
// `display` receives the markers and the preview, as the dynamic display would.
MoveOutcome BruteForceMove(const PlainDrawing& data, engine::Point pointer, Size size,
                           std::vector<engine::Shape>& display);

}  // namespace morvane::bench
