#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Engine/Point.h"

// How much of a connector a gap at a crossing may take: a gap lies wholly on one straight
// run of its connector and keeps a stroke away from the run's corners and ends, so that
// a wire never looks as if it stopped short of what it joins.
namespace morvane::batch {

using engine::Point;

// The export's default stroke, in metres: a gap closer than this to a corner or an end
// would eat the corner or leave a dot.
inline constexpr double kStroke = 0.00025;

// The least half-width a gap is shortened to: a gap of four strokes still reads as one.
inline constexpr double kLeastVisibleHalf = 2 * kStroke;

// The room either side of a point of a connector, up to a stroke short of the ends of the
// straight run it lies on (negative when the point is nearer than that).
struct Room {
    double before = 0.0;
    double after = 0.0;
    // The first segment of the run: points of the same run may share a gap.
    std::uint32_t run = 0;
};

// The room at `at`, a point of segment `segment` of `vertices`. Segments that carry on in
// the same direction, or have no length, belong to the run; any other vertex is a corner.
Room RoomAt(std::span<const Point> vertices, std::size_t segment, Point at);

// The half-width a gap of `half` either side of a point is shortened to so that it keeps
// within `room` (symmetrically, the point staying in its middle); 0 when that leaves less
// than can be seen (kLeastVisibleHalf, or `half` itself where that is smaller).
double FittingHalf(double before, double after, double half);
inline double FittingHalf(const Room& room, double half) {
    return FittingHalf(room.before, room.after, half);
}

// Whether a lone gap at the point fits whole, quickly: most crossings lie well inside a
// long segment, which settles it without walking the run.
bool FitsOnSegment(std::span<const Point> vertices, std::size_t segment, Point at, double half);

}  // namespace morvane::batch
