#include "Engine/Sheet.h"

#include <algorithm>
#include <boost/geometry/index/rtree.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "Engine/EngineError.h"

namespace morvane::engine {

namespace bgi = boost::geometry::index;

namespace {

using ObjectValue = std::pair<Box, std::uint32_t>;

std::string ClassKey(const std::string& classId) {
    std::string key = classId;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

}  // namespace

struct Sheet::Index {
    bgi::rtree<ObjectValue, bgi::rstar<16>> tree;
};

Sheet::Sheet() = default;
Sheet::~Sheet() = default;

void Sheet::Reserve(std::size_t count) {
    m_objects.reserve(count);
}

void Sheet::Add(platform::Ref<DrawingObject> object) {
    if (!object) {
        RaiseEngineError(EngineError::ObjectNotSet, "No drawing object was given to the sheet");
    }
    if (m_objects.size() >= std::numeric_limits<std::uint32_t>::max()) {
        RaiseEngineError(EngineError::OutOfRange, "The sheet holds as many objects as it can");
    }
    const auto position = static_cast<std::uint32_t>(m_objects.size());
    if (m_index) {
        m_index->tree.insert({object->Range(), position});
    }
    m_objects.push_back(std::move(object));
}

platform::Ref<DrawingObject> Sheet::Add(ObjectKind kind, std::string id,
                                        std::span<const Point> vertices) {
    platform::Ref<DrawingObject> object = MakeDrawingObject(kind, std::move(id), vertices);
    Add(object);
    return object;
}

void Sheet::BuildIndex() {
    std::vector<ObjectValue> values;
    values.reserve(m_objects.size());
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        values.emplace_back(m_objects[i]->Range(), static_cast<std::uint32_t>(i));
    }
    // Bulk loading packs the tree, which makes it both smaller and quicker to query.
    m_index = std::make_unique<Index>(Index{{values.begin(), values.end()}});
}

Sheet::Index& Sheet::Indexed() {
    if (!m_index) {
        BuildIndex();
    }
    return *m_index;
}

std::vector<std::size_t> Sheet::Candidates(const Box& box) {
    std::vector<std::size_t> found;
    Indexed().tree.query(bgi::intersects(box),
                         boost::make_function_output_iterator(
                             [&](const ObjectValue& value) { found.push_back(value.second); }));
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<platform::Ref<DrawingObject>> Sheet::InBox(const Box& box) {
    std::vector<platform::Ref<DrawingObject>> found;
    for (std::size_t i : Candidates(box)) {
        if (m_objects[i]->Polyline().GetPath().Meets(box)) {
            found.push_back(m_objects[i]);
        }
    }
    return found;
}

void Sheet::ObjectsInBox(double& xlo, double& ylo, double& xhi, double& yhi, bool /*flag*/,
                         const platform::Ref<platform::Object>& filter,
                         platform::Ref<platform::IQueryResult>& result) {
    RequireFinite(xlo, "The box's low x");
    RequireFinite(ylo, "The box's low y");
    RequireFinite(xhi, "The box's high x");
    RequireFinite(yhi, "The box's high y");
    if (filter) {
        RaiseEngineError(EngineError::NotSupported, "An area query takes no filter");
    }
    const Box box({std::min(xlo, xhi), std::min(ylo, yhi)},
                  {std::max(xlo, xhi), std::max(ylo, yhi)});
    std::vector<platform::Ref<DrawingObject>> objects = InBox(box);
    if (objects.empty()) {
        result.reset();
        return;
    }
    std::vector<platform::Ref<platform::Object>> found(std::make_move_iterator(objects.begin()),
                                                       std::make_move_iterator(objects.end()));
    result = std::make_shared<QueryResult>(std::move(found));
}

platform::Ref<DrawingObject> Sheet::Locate(double x, double y, double tolerance) {
    RequireFinite(x, "The point's x");
    RequireFinite(y, "The point's y");
    RequireFinite(tolerance, "The locate tolerance");
    if (tolerance < 0.0) {
        RaiseEngineError(EngineError::InvalidArgument, "The locate tolerance cannot be negative");
    }
    platform::Ref<DrawingObject> best;
    double bestDistance = tolerance;
    for (std::size_t i :
         Candidates(Box({x - tolerance, y - tolerance}, {x + tolerance, y + tolerance}))) {
        const double distance = m_objects[i]->Polyline().GetPath().ClosestTo({x, y}).distance;
        if (distance < bestDistance || (!best && distance == bestDistance)) {
            best = m_objects[i];
            bestDistance = distance;
        }
    }
    return best;
}

void Sheet::RegisterComponent(const std::string& classId, ComponentFactory factory) {
    if (!factory) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "No factory was given for the component " + classId);
    }
    m_factories[ClassKey(classId)] = std::move(factory);
}

platform::Ref<platform::Object> Sheet::CreateComponent(const std::string& classId) {
    const auto found = m_factories.find(ClassKey(classId));
    if (found == m_factories.end()) {
        RaiseEngineError(EngineError::CannotCreate,
                         "No component is registered with the class identifier " + classId);
    }
    platform::Ref<platform::Object> component = found->second();
    if (!component) {
        RaiseEngineError(EngineError::CannotCreate,
                         "The component " + classId + " could not be created");
    }
    return component;
}

}  // namespace morvane::engine
