#pragma once

#include <vector>

#include "Host/drawing/BrokenConnector.h"
#include "Host/drawing/Drawing.h"

namespace morvane::host {

struct WireSegment {
    Point from;
    Point to;
};

// The wires chained end to end into polylines. Two wires are chained where exactly their
// two ends meet and nothing else is there: no stop (a junction, a pin, a sheet pin, the
// end of a bus entry) and no other wire passing through. Every wire lies in exactly one
// polyline, in its own direction or reversed. Ends meet when their coordinates are equal.
std::vector<Polyline> ChainWires(const std::vector<WireSegment>& wires,
                                 const std::vector<Point>& stops);

}  // namespace morvane::host
