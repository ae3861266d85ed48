/*
 * Measures how far points lie along a polyline: segment lengths are summed once, and a query adds
 * one distance to a stored sum. The span is kept, not the points, so the vertices must outlive the
 * object.
 */
#include "Batch/Stations.h"

#include <cmath>

#include "Batch/Stores.h"

namespace morvane::batch {

Stations::Stations(std::span<const engine::Point> vertices) : m_vertices(vertices) {
    m_cumulative.reserve(vertices.size());
    double sum = 0.0;
    m_cumulative.push_back(sum);
    // Vertices (0,0), (3,4), (3,10) give 0, 5, 11. Even an empty span leaves the 0, which Length()
    // reads.
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        sum += std::hypot(vertices[i].x - vertices[i - 1].x, vertices[i].y - vertices[i - 1].y);
        m_cumulative.push_back(sum);
    }
}

double Stations::At(std::size_t segment, engine::Point at) const {
    const engine::Point from = m_vertices[segment];
    // With those vertices, (3,6) on segment 1 lies at 5 + 2 = 7.
    return m_cumulative[segment] + std::hypot(at.x - from.x, at.y - from.y);
}

platform::Gap StandardGap(platform::IConnectorGeometry& geometry, engine::Point first,
                          engine::Point last, double half) {
    platform::Gap ends;
    geometry.PointAlong(first.x, first.y, half, platform::Along::TowardStart, ends.x1, ends.y1);
    geometry.PointAlong(last.x, last.y, half, platform::Along::TowardEnd, ends.x2, ends.y2);
    return ends;
}

}  // namespace morvane::batch
