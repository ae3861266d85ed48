/*
 * Measures, intersects and walks along points, lines and connector paths. Lines and paths present
 * themselves as straight segments, and the plane functions do the arithmetic on each pair of
 * segments. For a path, closest points and walks both start from the segment and parameter that
 * Locate finds. Path segments are rebuilt from the vertices on every call, so there is no cached
 * copy to keep in step.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace embed {

// The cast goes sideways from the platform's object type to the segment interface. A null
// reference also casts to null, so it ends in the same exception as a point or a circle.
std::vector<Segment> SegmentsOf(const Ref<Object>& geometry) {
    const auto* segmented = dynamic_cast<const Segmented*>(geometry.get());
    if (segmented == nullptr) {
        throw std::invalid_argument("the geometry is neither a line nor a connector");
    }
    return segmented->Segments();
}

std::string PointGeometry::Describe() const {
    return "point at " + Text(m_at);
}

double PointGeometry::DistanceTo(double x, double y, double& further) {
    further = 0.0;
    return Distance(m_at, {x, y});
}

void LineGeometry::SetEnds(double x1, double y1, double x2, double y2) {
    m_from = {x1, y1};
    m_to = {x2, y2};
}

std::string LineGeometry::Describe() const {
    return "line from " + Text(m_from) + " to " + Text(m_to);
}

void LineGeometry::SetFromPoint(double x, double y, double angle, double length) {
    m_from = {x, y};
    // The angle is in radians, counted from the positive x axis, as in Angle.
    m_to = {x + length * std::cos(angle), y + length * std::sin(angle)};
}

double LineGeometry::Angle() {
    if (m_from.x == m_to.x && m_from.y == m_to.y) {
        return 0.0;
    }
    return std::atan2(m_to.y - m_from.y, m_to.x - m_from.x);
}

std::int32_t LineGeometry::CountIntersections(const Ref<Object>& other) {
    std::int32_t count = 0;
    for (const Segment& segment : SegmentsOf(other)) {
        // Meetings are added up per segment: a crossing adds one, a collinear overlap two, and a
        // crossing at an inner vertex of a path one for each segment that ends there.
        count += static_cast<std::int32_t>(Meetings({m_from, m_to}, segment).size());
    }
    return count;
}

double LineGeometry::MinDistanceFromPoint(double x, double y, double& further) {
    further = 0.0;
    const Segment line{m_from, m_to};
    return Distance({x, y}, At(line, ClosestParameter({x, y}, line)));
}

// The example draws no ellipses, so the rotation is not kept.
void CircleGeometry::SetCenterAndSize(double x, double y, double a, double b, double) {
    m_center = {x, y};
    m_diameterA = a;
    m_diameterB = b;
}

std::string CircleGeometry::Describe() const {
    return "circle at " + Text(m_center) + ", diameters " + Text(m_diameterA) + " and " +
           Text(m_diameterB);
}

std::vector<Segment> PathGeometry::Segments() const {
    std::vector<Segment> segments;
    // Starting at 1 pairs each vertex with the one before it, so a path with fewer than two
    // vertices has no segments.
    for (std::size_t i = 1; i < m_vertices.size(); ++i) {
        segments.emplace_back(m_vertices[i - 1], m_vertices[i]);
    }
    return segments;
}

std::pair<std::size_t, double> PathGeometry::Locate(XY p) const {
    const std::vector<Segment> segments = Segments();
    std::pair<std::size_t, double> best{0, 0.0};
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const double t = ClosestParameter(p, segments[i]);
        const double distance = Distance(p, At(segments[i], t));
        // Strictly less keeps the earlier segment on a tie, so a point nearest to a shared vertex
        // is reported as the end of the earlier segment, with t = 1.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {i, t};
        }
    }
    return best;
}

void PathGeometry::ClosestPoint(double x, double y, double& cx, double& cy, double& further) {
    const auto [segment, t] = Locate({x, y});
    // Locate answers index 0 even for a path without segments; at() then throws std::out_of_range.
    const XY closest = At(Segments().at(segment), t);
    cx = closest.x;
    cy = closest.y;
    further = 0.0;
}

void PathGeometry::Intersections(const Ref<Object>& other, std::int32_t& count,
                                 std::vector<double>& points, std::vector<bool>& flags) {
    points.clear();
    flags.clear();
    const std::vector<Segment> theirs = SegmentsOf(other);
    for (const Segment& mine : Segments()) {
        std::vector<std::pair<double, XY>> along;
        for (const Segment& segment : theirs) {
            for (const XY point : Meetings(mine, segment)) {
                along.emplace_back(ClosestParameter(point, mine), point);
            }
        }
        // The other geometry's segments come in their own order, so hits are sorted by their place
        // on this segment. On a segment from (0, 0) to (10, 0), hits found at x = 7 and then x = 2
        // have parameters 0.7 and 0.2 and are swapped. With the outer loop in path order, the
        // whole list runs from the path's start to its end.
        std::sort(along.begin(), along.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [t, point] : along) {
            points.push_back(point.x);
            points.push_back(point.y);
            flags.push_back(false);
        }
    }
    count = static_cast<std::int32_t>(flags.size());
}

double PathGeometry::DistanceTo(const Ref<Object>& other, double& a, double& b) {
    a = 0.0;
    b = 0.0;
    // Stays infinite when either geometry has no segments.
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& theirs : SegmentsOf(other)) {
        for (const Segment& mine : Segments()) {
            best = std::min(best, SegmentDistance(mine, theirs));
        }
    }
    return best;
}

// Starts at the path's point nearest to (x, y) and uses up the distance segment by segment. On the
// path (0, 0), (10, 0), (10, 10), walking 5 toward the end from (8, 1) starts at (8, 0), spends 2
// to reach the corner and 3 on the next segment, and stops at (10, 3).
void PathGeometry::PointAlong(double x, double y, double distance, platform::Along side, double& px,
                              double& py) {
    const std::vector<Segment> segments = Segments();
    auto [index, t] = Locate({x, y});
    XY at = At(segments.at(index), t);
    double left = distance;
    const bool forward = side == platform::Along::TowardEnd;
    while (true) {
        const XY end = forward ? segments[index].second : segments[index].first;
        const double room = Distance(at, end);
        if (left <= room) {
            // With no room and nothing left to walk, the division would be 0 / 0.
            const double share = room == 0.0 ? 0.0 : left / room;
            at = {at.x + share * (end.x - at.x), at.y + share * (end.y - at.y)};
            break;
        }
        left -= room;
        at = end;
        // A walk longer than the path stops at its last or first vertex. Testing for index 0 here
        // also keeps the unsigned index from wrapping below zero.
        if (forward ? index + 1 == segments.size() : index == 0) {
            break;
        }
        index = forward ? index + 1 : index - 1;
    }
    px = at.x;
    py = at.y;
}

double PathGeometry::MinDistanceFromPoint(double x, double y, double& further) {
    double cx = 0.0;
    double cy = 0.0;
    ClosestPoint(x, y, cx, cy, further);
    return Distance({x, y}, {cx, cy});
}

}  // namespace embed
