#pragma once

#include <vector>

#include "Host/drawing/BrokenConnector.h"
#include "Host/export/PictureOptions.h"

// The hops drawn over gaps that something crosses, as the pictures and the DXF draw them.
namespace morvane::host {

// A stretch a gap cut out of a connector, and the points where other objects cross it,
// in order along it.
struct CrossedCut {
    Polyline cut;
    std::vector<Point> crossings;
};

// A vertex of a hop's path and the bulge of the segment from it to the next, as a DXF
// polyline holds it: 0 straight, -1 a half circle turning clockwise, 1 counter-clockwise.
struct HopVertex {
    Point at;
    double bulge = 0.0;

    friend bool operator==(const HopVertex&, const HopVertex&) = default;
};

// The path drawn over a crossed gap, from its first end to its last: in the arc style a
// half circle over each crossing, of radius the gap's half-width (from an end to the
// crossing nearest it) or half the way to the crossing beside it where that is less,
// joined by straight stretches; in the square style one rectangle over them all, as high
// as the half-width. A hop bulges up from a connector more horizontal than vertical and
// left from a more vertical one, or the other way with `side`. Empty for the plain gap
// style, and for a gap that is no straight stretch (it covers a corner: a plain gap).
std::vector<HopVertex> HopPath(const CrossedCut& crossed, GapStyle style, HopSide side);

}  // namespace morvane::host
