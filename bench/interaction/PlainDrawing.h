#pragma once

#include <vector>

#include "Engine/Point.h"
#include "platform/Gap.h"

namespace morvane::bench {

struct Segment {
    engine::Point from;
    engine::Point to;
};

using GapEnds = platform::Gap;

// The drawing as plain numbers, for the brute-force baseline: the connector's
// vertices, the crossing lines and the stored gaps.
struct PlainDrawing {
    std::vector<engine::Point> vertices;
    std::vector<Segment> crossings;
    std::vector<GapEnds> gaps;
};

}  // namespace morvane::bench
