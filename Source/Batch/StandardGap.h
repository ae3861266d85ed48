#pragma once

#include <cstddef>

#include "Engine/Path.h"
#include "platform/Gap.h"

namespace morvane::batch {

// A point of a connector, on the segment given (from 0).
struct SegmentPoint {
    engine::Point at;
    std::size_t segment = 0;
};

// The command's standard gap on a connector: its half-width walked along the
// connector back from `first` and on from `last` (the same point for one crossing).
platform::Gap StandardGap(const engine::PathStations& stations, SegmentPoint first,
                          SegmentPoint last, double half);

}  // namespace morvane::batch
