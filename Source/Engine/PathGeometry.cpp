/*
 * Answers the connector-geometry queries by handing them to the path that GetPath supplies and
 * spreading the results over the output parameters. DistanceTo and Intersections share state: when
 * the other geometry is a path that meets this one, DistanceTo leaves the meeting pieces behind,
 * and an Intersections call for the same vertices takes its crossings from them. Without such
 * pieces Intersections asks the path afresh, so the order of the two calls affects the cost, not
 * whether an answer is given.
 */
#include "Engine/PathGeometry.h"

#include <cstring>
#include <utility>
#include <variant>

#include "Engine/EngineError.h"

namespace morvane::engine {

void PathGeometry::ClosestPoint(double x, double y, double& cx, double& cy, double& further) {
    RequireFinite(x, "The point's x");
    RequireFinite(y, "The point's y");
    const Nearest nearest = GetPath().ClosestTo({x, y});
    cx = nearest.at.x;
    cy = nearest.at.y;
    further = nearest.distance;
}

void PathGeometry::Intersections(const platform::Ref<platform::Object>& other, std::int32_t& count,
                                 std::vector<double>& points, std::vector<bool>& flags) {
    const GeometryView view = GeometryOf(other).View();
    const Crossings crossings =
        Kept(view) ? Path::CrossingsOf(m_met) : GetPath().Intersections(view);
    // The pieces serve one call: CrossingsOf has reordered them, and a repeated call walks the
    // segments again.
    m_kept = false;
    points.clear();
    flags.clear();
    // Two crossings give four coordinates, x before y, and two flags.
    points.reserve(2 * crossings.size());
    flags.reserve(crossings.size());
    for (const Crossing& crossing : crossings) {
        points.push_back(crossing.at.x);
        points.push_back(crossing.at.y);
        flags.push_back(crossing.overlapEnd);
    }
    count = static_cast<std::int32_t>(crossings.size());
}

double PathGeometry::DistanceTo(const platform::Ref<platform::Object>& other, double& a,
                                double& b) {
    // Dropped before anything can raise, since m_met is about to be overwritten and must not be
    // paired with the earlier vertices.
    m_kept = false;
    const GeometryView view = GeometryOf(other).View();
    Point nearest;
    double distance = 0.0;
    if (const Path* const* path = std::get_if<const Path*>(&view)) {
        GetPath().MeetingPieces(**path, m_met);
        distance = GetPath().DistanceFrom(**path, m_met, nearest);
        if (!m_met.empty()) {
            const std::span<const Point> vertices = (*path)->Vertices();
            // Copied, because a path only borrows its vertices and they may change or go before
            // Intersections is called.
            m_metVertices.assign(vertices.begin(), vertices.end());
            m_kept = true;
        }
    } else {
        distance = GetPath().DistanceTo(view, nearest);
    }
    a = nearest.x;
    b = nearest.y;
    return distance;
}

bool PathGeometry::Kept(const GeometryView& other) const {
    const Path* const* path = std::get_if<const Path*>(&other);
    if (!m_kept || path == nullptr) {
        return false;
    }
    const std::span<const Point> vertices = (*path)->Vertices();
    // Sizes are compared first, so memcmp stays within both arrays. Bitwise comparison tells 0.0
    // from -0.0, which merely costs a fresh search.
    return vertices.size() == m_metVertices.size() &&
           std::memcmp(vertices.data(), m_metVertices.data(), vertices.size_bytes()) == 0;
}

void PathGeometry::PointAlong(double x, double y, double distance, platform::Along side, double& px,
                              double& py) {
    RequireFinite(x, "The point's x");
    RequireFinite(y, "The point's y");
    RequireFinite(distance, "The distance along");
    const Point p = GetPath().Walk({x, y}, distance, side);
    px = p.x;
    py = p.y;
}

double PathGeometry::X() {
    return GetPath().Vertices().front().x;
}

double PathGeometry::Y() {
    return GetPath().Vertices().front().y;
}

double PathGeometry::MinDistanceFromPoint(double x, double y, double& further) {
    RequireFinite(x, "The point's x");
    RequireFinite(y, "The point's y");
    further = GetPath().ClosestTo({x, y}).distance;
    return further;
}

PolylineGeometry::PolylineGeometry(std::span<const Point> vertices, PathIndexSlot* slot)
    : m_path(vertices, slot) {}

Shape PolylineGeometry::Snapshot() const {
    const std::span<const Point> vertices = m_path.Vertices();
    // The shape owns its copy, so it stays valid after the borrowed vertices are gone.
    return PolylineShape{{vertices.begin(), vertices.end()}};
}

}  // namespace morvane::engine
