#pragma once

#include <vector>

#include "Host/drawing/BrokenConnector.h"
#include "Host/drawing/Drawing.h"
#include "Host/export/Hops.h"

namespace morvane::host {

// A connector as a picture shows it: the pieces between its gaps, and the stretches
// cut out by gaps that have something crossing under them, with the crossings (a hop is
// drawn over those; a gap with nothing under it stays a plain gap).
struct DrawnConnector {
    const DrawingItem* item = nullptr;
    std::vector<Polyline> pieces;
    std::vector<CrossedCut> crossed;
};

// Every connector of `drawing`, in order; `drawing` must outlive the answer.
std::vector<DrawnConnector> DrawnConnectors(const Drawing& drawing);

}  // namespace morvane::host
