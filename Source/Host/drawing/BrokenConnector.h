#pragma once

#include <vector>

#include "Host/drawing/Drawing.h"
#include "Host/drawing/Gap.h"

namespace morvane::host {

using Polyline = std::vector<Point>;

// The pieces of a polyline left when each gap is cut out of it. A gap cuts the
// stretch between the points of the polyline nearest its two ends, so a gap that
// lies beside the polyline still breaks it where it is nearest. Gaps of no length
// along the polyline cut nothing; overlapping gaps cut once. A polyline of fewer
// than two points is one piece as it is.
std::vector<Polyline> BreakAtGaps(const Polyline& points, const Gaps& gaps);

// The pieces, and the stretches the gaps cut out between them (overlapping gaps merged),
// in order along the polyline.
struct BrokenPolyline {
    std::vector<Polyline> pieces;
    std::vector<Polyline> cuts;
};
BrokenPolyline Break(const Polyline& points, const Gaps& gaps);

}  // namespace morvane::host
