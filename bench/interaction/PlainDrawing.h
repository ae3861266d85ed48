#pragma once

#include <vector>

#include "Engine/Point.h"

namespace morvane::bench {

struct Segment {
    engine::Point from;
    engine::Point to;
};

struct GapEnds {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// The drawing as plain numbers, for the brute-force baseline: the connector's
// vertices, the crossing lines and the stored gaps.
struct PlainDrawing {
    std::vector<engine::Point> vertices;
    std::vector<Segment> crossings;
    std::vector<GapEnds> gaps;
};

}  // namespace morvane::bench
