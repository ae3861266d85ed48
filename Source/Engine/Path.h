#pragma once

#include <boost/container/small_vector.hpp>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "Engine/GeometryView.h"
#include "Engine/Point.h"
#include "platform/Geometry.h"

namespace morvane::engine {

// A point where a path meets another geometry. `overlapEnd` marks an end of a
// stretch the two share (a collinear overlap).
struct Crossing {
    Point at;
    bool overlapEnd = false;
};

// A path meets most geometries at a point or two: the crossings stay on the stack.
using Crossings = boost::container::small_vector<Crossing, 4>;

// The point of a path nearest to a given point: on segment `segment` (from 0;
// a path of one vertex has segment 0 of length zero).
struct Nearest {
    Point at;
    double distance = 0.0;
    std::size_t segment = 0;
};

// A stretch of a path met by another geometry, on one segment: a point when both
// ends are equal.
struct PathPiece {
    std::size_t segment;
    double t0;
    double t1;
    Point p0;
    Point p1;
};

// A path meets most geometries at a point or two: the pieces stay on the stack.
using PathPieces = boost::container::small_vector<PathPiece, 4>;

struct PathCache;
class PathStations;

// A distance along a path from its start, on segment `segment`.
struct Station {
    double along = 0.0;
    std::size_t segment = 0;
};

// Where a long path keeps its segment index and lengths, made when first needed: kept by
// the owner of the vertices, so that the index outlives the paths made over them.
class PathIndexSlot {
  public:
    PathIndexSlot();
    PathIndexSlot(PathIndexSlot&&) noexcept;
    PathIndexSlot& operator=(PathIndexSlot&&) noexcept;
    ~PathIndexSlot();

  private:
    friend class Path;
    std::unique_ptr<PathCache> m_cache;
};

// A polyline of one or more vertices, with exact predicates: geometries that touch
// are found to meet, with distance 0.0. Consecutive equal vertices are allowed and
// act as points. A path borrows its vertices; a long one builds a segment index once,
// when first needed, in the slot it is given.
class Path {
  public:
    // Paths of more segments than this have a segment index; below it a plain walk over
    // the segments is quicker.
    static constexpr std::size_t kIndexedAbove = 32;

    // The vertices must be finite and at least one; the owner checks. Both they and the
    // slot must outlive the path; a path of more than kIndexedAbove segments needs a slot.
    Path(std::span<const Point> vertices, PathIndexSlot* slot);

    std::span<const Point> Vertices() const { return m_vertices; }
    // The smallest box holding the path (kept for long paths, worked out for short ones).
    Box Envelope() const;
    // At least 1: a path of one vertex has one segment of length zero.
    std::size_t SegmentCount() const { return m_vertices.size() > 1 ? m_vertices.size() - 1 : 1; }
    std::pair<Point, Point> Segment(std::size_t i) const {
        return {m_vertices[i], m_vertices[i + 1 < m_vertices.size() ? i + 1 : i]};
    }

    // The nearest point of the path; of equally near ones, the first along the path.
    Nearest ClosestTo(Point p) const { return ClosestTo(p, 0); }
    // The same, trying segment `likely` first: segments that cannot come nearer than it
    // are then passed over unread, which pays when the point is known to lie near it.
    Nearest ClosestTo(Point p, std::size_t likely) const;

    // The point `distance` along the path from the point of the path nearest to
    // `from`, toward its start or its end; stops at the first or last vertex.
    Point Walk(Point from, double distance, platform::Along side) const;

    // Every point where `other` meets the path, ordered along the path (segment by
    // segment, then along each segment); a shared stretch gives its two ends.
    Crossings Intersections(const GeometryView& other) const;

    // Exactly 0.0 when the path meets `other`, touching included; `nearest` receives
    // a point of the path nearest to it. Raises NotSupported for an ellipse that is
    // not a circle and does not meet the path.
    double DistanceTo(const GeometryView& other, Point& nearest) const;

    // Where another path meets this one, one piece per meeting pair of segments in no
    // particular order, into `pieces` (emptied first); none when they do not meet. From
    // them both DistanceTo's and Intersections' answers follow, so that a scan, which
    // asks both of every object that crosses, walks the pairs of segments once.
    void MeetingPieces(const Path& other, PathPieces& pieces) const;
    // DistanceTo's answer for `other`, whose meetings are `pieces`.
    double DistanceFrom(const Path& other, const PathPieces& pieces, Point& nearest) const;
    // Intersections' answer for the other path whose meetings are `pieces` (reordered).
    static Crossings CrossingsOf(PathPieces& pieces);

    // Whether the path lies in or touches the closed box.
    bool Meets(const Box& box) const;

  private:
    friend class PathStations;

    const PathCache& Cached() const;
    bool Indexed() const;
    // Calls `visit` with each segment whose box meets `box` (in no particular order).
    template <class Visit>
    void ForSegmentsNear(const Box& box, Visit&& visit) const;
    // For an indexed path: calls `consider` with every segment whose box lies within
    // `best` of `probe`, where `consider` may lower `best`; an infinite `best` is
    // first brought down by widening the search until a segment is seen.
    template <class Consider>
    void ForNearestSegments(const Box& probe, const double& best, Consider&& consider) const;
    // Calls `pair` with each pair of segments (this path's, the other's) whose boxes meet.
    template <class Pair>
    void ForCandidatePairs(const Path& other, Pair&& pair) const;
    // Whether a segment before `segment` might hold `p`: true for any whose computed
    // distance to it could be 0.0.
    bool MayHoldBefore(Point p, std::size_t segment) const;
    double DistanceToOutline(const CircleShape& outline, Point& nearest) const;
    // The distance to a path that meets this one nowhere.
    double DistanceApart(const Path& other, Point& nearest) const;

    std::span<const Point> m_vertices;
    PathIndexSlot* m_slot;
};

// Distances along a path from its start, worked out once for the walks of many points
// (a long path keeps them in its index). The path must outlive them.
class PathStations {
  public:
    explicit PathStations(const Path& path);
    // A copy would still read the original's lengths of a short path.
    PathStations(const PathStations&) = delete;
    PathStations& operator=(const PathStations&) = delete;

    double Length() const { return m_cumulative.back(); }
    // The distance to `at`, a point of segment `segment`.
    double At(std::size_t segment, Point at) const;
    // The distance to the path's point nearest `p`, and its segment; of equally near
    // ones, the first. `likely` is a segment near `p`, tried first (see Path::ClosestTo).
    Station Nearest(Point p, std::size_t likely = 0) const;
    // The same for `p`, a point found on segment `segment` that lies `along` from the
    // start (as At gives it): quick when it lies on that segment and no earlier one.
    Station Nearest(Point p, std::size_t segment, double along) const;
    // The point `distance` from the start; stops at the first or last vertex. The
    // search for its segment starts at segment `near`, which pays when it lies close.
    Point PointAt(double distance, std::size_t near) const;

  private:
    // The least box of a short path's first vertices, and the largest magnitude of
    // their coordinates.
    struct Reach {
        Box box;
        double scale = 0.0;
    };

    // For a distance strictly between 0 and the length: the segment whose stretch of
    // length holds it.
    std::size_t SegmentHolding(double distance, std::size_t near) const;
    // Path::MayHoldBefore, answered from the reach of the segments before where it can.
    bool MayHoldBefore(Point p, std::size_t segment) const;

    const Path& m_path;
    // On the stack for a short path, which keeps no lengths.
    boost::container::small_vector<double, Path::kIndexedAbove + 1> m_worked;
    std::span<const double> m_cumulative;
    // Of vertices 0 to i, for a short path: a point far outside the box of the segments
    // before one is held by none of them.
    boost::container::small_vector<Reach, Path::kIndexedAbove + 1> m_reach;
};

// Inline, so that a caller keeps the point in registers: returned from a call, it was
// copied through the stack into the caller's gap, a stall on every end of every gap.
inline Point PathStations::PointAt(double distance, std::size_t near) const {
    const std::span<const Point> vertices = m_path.Vertices();
    if (!(distance > 0.0)) {
        return vertices.front();
    }
    if (!(distance < Length())) {
        return vertices.back();
    }
    const std::size_t i = SegmentHolding(distance, near);
    const Point a = vertices[i];
    const Point b = vertices[i + 1];
    const double t = (distance - m_cumulative[i]) / (m_cumulative[i + 1] - m_cumulative[i]);
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace morvane::engine
