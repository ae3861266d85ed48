#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Point.h"

namespace morvane::host {

using platform::Point;

// A vertex of a DXF path and the bulge of the stretch that leaves it: 0 straight, else the
// tangent of a quarter of the arc's angle, positive counter-clockwise.
struct PathVertex {
    Point at;
    double bulge = 0.0;
    // The vertex of the path it was cut from whose stretch it lies on (itself when it is
    // one of them).
    std::size_t source = 0;

    bool operator==(const PathVertex&) const = default;
};

// The run of a connector entity (LINE, LWPOLYLINE, POLYLINE or ARC) in its own plane and
// the file's units. A place along it is a stretch's index plus the share of that stretch
// (0 to 1) covered.
struct DxfPath {
    std::vector<PathVertex> vertices;
    bool closed = false;

    std::size_t Stretches() const;
    // The place at the end of the path (its start again, when closed).
    double End() const { return static_cast<double>(Stretches()); }
    Point At(double place) const;
    // The place nearest `point`; the first of equals.
    double Locate(const Point& point) const;
};

// A stretch of places along a path, from `from` to `to`.
using PlaceSpan = std::pair<double, double>;

// What is left of `path` outside the spans, in order along it: open paths, each of two
// vertices or more. Arcs are cut where the spans cut them, keeping their circle. Spans
// that overlap are taken together; pieces shorter than `shortest` (in the path's units)
// are dropped. A closed path cut once or more gives a piece that runs over its start.
std::vector<DxfPath> CutPath(const DxfPath& path, std::vector<PlaceSpan> spans, double shortest);

// Whether two paths have as many vertices, each within `tolerance` of the other's and with
// bulges that close.
bool SamePath(const DxfPath& a, const DxfPath& b, double tolerance);

// The centre, radius, start angle and signed sweep (radians) of the arc from `from` with
// `bulge` to `to`; none for a straight or empty stretch.
struct ArcOfBulge {
    Point centre;
    double radius = 0.0;
    double start = 0.0;
    double sweep = 0.0;
};
bool ArcOf(const Point& from, double bulge, const Point& to, ArcOfBulge& arc);

}  // namespace morvane::host
