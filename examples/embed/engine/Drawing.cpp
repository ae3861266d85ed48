/*
 * Computes the ranges of drawn objects, finds those that overlap a box, lists a connector's
 * vertices and makes components by class identifier. A box query asks every object on the sheet
 * for its range, worked out afresh from the segments of its geometry, and wraps the hits in a
 * query result. A connector and its base class share one path geometry, so its vertices and its
 * range come from the same data.
 */
#include "engine/Drawing.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace embed {

void DrawnObject::GetRange(double& xlo, double& ylo, double& xhi, double& yhi) {
    const std::vector<Segment> segments = SegmentsOf(m_geometry);
    // Starting inside out lets the first segment set all four bounds. A geometry without segments
    // keeps this state and so overlaps no finite box.
    xlo = ylo = std::numeric_limits<double>::infinity();
    xhi = yhi = -std::numeric_limits<double>::infinity();
    for (const auto& [a, b] : segments) {
        xlo = std::min({xlo, a.x, b.x});
        ylo = std::min({ylo, a.y, b.y});
        xhi = std::max({xhi, a.x, b.x});
        yhi = std::max({yhi, a.y, b.y});
    }
}

Connector::Connector(std::string name, std::vector<XY> vertices)
    : DrawnObject(std::move(name), platform::kConnectorType,
                  std::make_shared<PathGeometry>(vertices)) {
    m_path = std::dynamic_pointer_cast<PathGeometry>(Geometry());
}

void Connector::GetVertices(std::int32_t& count, std::vector<double>& xy,
                            std::vector<std::int32_t>& flags) {
    xy.clear();
    for (const XY vertex : m_path->Vertices()) {
        xy.push_back(vertex.x);
        xy.push_back(vertex.y);
    }
    count = static_cast<std::int32_t>(m_path->Vertices().size());
    flags.assign(m_path->Vertices().size(), 0);
}

Ref<DrawnObject> MakeLine(std::string name, XY from, XY to) {
    return std::make_shared<DrawnObject>(std::move(name), platform::kLineType,
                                         std::make_shared<LineGeometry>(from, to));
}

// The flag and the filter are not used by this engine.
void Sheet::ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool, const Ref<Object>&,
                         Ref<platform::IQueryResult>& result) {
    std::vector<Ref<Object>> found;
    for (const Ref<DrawnObject>& object : m_objects) {
        double oxlo = 0.0;
        double oylo = 0.0;
        double oxhi = 0.0;
        double oyhi = 0.0;
        object->GetRange(oxlo, oylo, oxhi, oyhi);
        // Touching edges count: an object spanning x 0 to 10 is found by a box from 10 to 20,
        // provided the y ranges meet too.
        if (oxlo <= xhi && xlo <= oxhi && oylo <= yhi && ylo <= oyhi) {
            found.push_back(object);
        }
    }
    // Cleared first, so a search that finds nothing leaves a null result, not an empty one.
    result.reset();
    if (!found.empty()) {
        result = std::make_shared<QueryResult>(std::move(found));
    }
}

Ref<Object> Sheet::CreateComponent(const std::string& classId) {
    Ref<Object> component = m_components(classId);
    if (!component) {
        throw std::invalid_argument("no component has the class identifier " + classId);
    }
    return component;
}

Ref<Object> SelectSet::Item(std::int16_t index) {
    throw std::out_of_range("the selection has no item " + std::to_string(index));
}

}  // namespace embed
