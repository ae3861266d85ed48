#pragma once

#include <cstddef>

#include "Engine/Path.h"
#include "platform/Gap.h"

namespace morvane::batch {

// A point of a connector, on the segment given (from 0), `along` from its start as
// PathStations::At gives it.
struct SegmentPoint {
    engine::Point at;
    std::size_t segment = 0;
    double along = 0.0;
};

// The command's standard gap on a connector: its half-width walked along the
// connector back from `first` and on from `last` (the same point for one crossing).
platform::Gap StandardGap(const engine::PathStations& stations, const SegmentPoint& first,
                          const SegmentPoint& last, double half);

}  // namespace morvane::batch
