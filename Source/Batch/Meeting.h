#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Engine/Point.h"

// How two polylines meet at one point, read from their shapes around it.
namespace morvane::batch {

using engine::Point;

enum class MeetingKind : std::uint8_t {
    // One passes from one side of the other to its other side.
    Crossing,
    // They meet and part on the same side.
    Touch,
    // An end of one lies on the other, away from its ends.
    TJoint,
    // An end of each.
    SharedEnd,
    // An end of a stretch they share.
    Overlap,
};

inline constexpr std::size_t kMeetingKinds = 5;

// The kind of meeting at `at`, a point of segment `segmentA` of `a` and of segment
// `segmentB` of `b` (segments from 0). A point that comes from a vertex must be an
// exact copy of it. Both polylines need two distinct vertices.
MeetingKind Classify(std::span<const Point> a, std::size_t segmentA, std::span<const Point> b,
                     std::size_t segmentB, Point at);

namespace detail {

// DirectionAt for a point that is a vertex of the path.
Point DirectionAtVertex(std::span<const Point> path, std::size_t segment, Point at);

}  // namespace detail

// The way `path` runs through `at` (a point of segment `segment`): from the distinct
// vertex before it to the distinct vertex after it, or along the segment at an end.
// Inline for a point inside its segment, where most crossings lie: the segment's way.
inline Point DirectionAt(std::span<const Point> path, std::size_t segment, Point at) {
    const Point p = path[segment];
    const Point q = path[segment + 1];
    if (at != p && at != q) {
        return {q.x - p.x, q.y - p.y};
    }
    return detail::DirectionAtVertex(path, segment, at);
}

}  // namespace morvane::batch
