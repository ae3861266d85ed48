#include "canvas/GapChangeBoxes.h"

#include <algorithm>
#include <boost/geometry/algorithms/expand.hpp>
#include <cmath>

#include "Host/drawing/BrokenConnector.h"

namespace morvane::editor {

namespace {

void AddBoxes(const host::Polyline& points, const host::Gaps& from, const host::Gaps& other,
              std::vector<engine::Box>& boxes) {
    for (const host::Gap& gap : from) {
        if (std::find(other.begin(), other.end(), gap) != other.end()) {
            continue;
        }
        engine::Box box{{std::min(gap.x1, gap.x2), std::min(gap.y1, gap.y2)},
                        {std::max(gap.x1, gap.x2), std::max(gap.y1, gap.y2)}};
        for (const host::Polyline& cut : host::Break(points, {gap}).cuts) {
            for (const host::Point& p : cut) {
                boost::geometry::expand(box, engine::Point{p.x, p.y});
            }
        }
        const double rise = std::hypot(gap.x2 - gap.x1, gap.y2 - gap.y1) / 2;
        boxes.push_back({{box.min_corner().x - rise, box.min_corner().y - rise},
                         {box.max_corner().x + rise, box.max_corner().y + rise}});
    }
}

}  // namespace

std::vector<engine::Box> GapChangeBoxes(std::span<const engine::Point> vertices,
                                        const host::Gaps& before, const host::Gaps& after) {
    host::Polyline points;
    points.reserve(vertices.size());
    for (const engine::Point& p : vertices) {
        points.push_back({p.x, p.y});
    }
    std::vector<engine::Box> boxes;
    AddBoxes(points, before, after, boxes);
    AddBoxes(points, after, before, boxes);
    return boxes;
}

}  // namespace morvane::editor
