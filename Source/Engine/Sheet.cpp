#include "Engine/Sheet.h"

#include <algorithm>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "Engine/EngineError.h"
#include "Engine/Segments.h"

namespace morvane::engine {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// What the index keeps of an object besides its box: its place on the sheet and,
// for an object of one segment, which diagonal of the box that segment is, so that
// most objects can be tested against a query box without being read.
enum class Outline : std::uint8_t { Rising, Falling, Polyline };

struct Entry {
    std::uint32_t position;
    Outline outline;
};

using ObjectValue = std::pair<Box, Entry>;

// The locate's first square is the tolerance divided by this, so that it holds next to
// nothing at any zoom; sixteen doublings reach the tolerance.
constexpr double kFirstSquareDivisor = 65536.0;

// Where a query gathers the positions it finds, kept from query to query: a scan asks
// one for every connector bound.
std::vector<std::uint32_t>& FoundPositions() {
    thread_local std::vector<std::uint32_t> positions;
    return positions;
}

// Asks for every cache line of the vertices.
void PrefetchVertices(std::span<const Point> vertices) {
    const char* start = reinterpret_cast<const char*>(vertices.data());
    for (std::size_t offset = 0; offset < vertices.size_bytes(); offset += 64) {
        __builtin_prefetch(start + offset);
    }
}

ObjectValue ValueOf(const ObjectStore& store, std::uint32_t position) {
    const std::span<const Point> vertices = store.Vertices(position);
    Outline outline = Outline::Polyline;
    if (vertices.size() == 2) {
        const Point a = vertices[0];
        const Point b = vertices[1];
        outline = (a.x <= b.x) == (a.y <= b.y) ? Outline::Rising : Outline::Falling;
    }
    return {store.Range(position), {position, outline}};
}

// Class identifiers are told apart without regard to case, and without a copy or a
// locale: a gap store is made each time a connector is bound. Identifiers are ASCII.
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameClass(std::string_view a, std::string_view b) {
    // Mostly asked with the very spelling registered: gap-all makes a store for every
    // connector it interrupts.
    return a == b || std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                [](char l, char r) { return AsciiUpper(l) == AsciiUpper(r); });
}

}  // namespace

struct Sheet::Index {
    bgi::rtree<ObjectValue, bgi::rstar<16>> tree;
};

Sheet::Sheet() : m_store(std::make_shared<ObjectStore>()) {}
Sheet::~Sheet() = default;

void Sheet::Reserve(std::size_t count) {
    m_store->Reserve(count);
}

void Sheet::Add(const DrawingObject& object) {
    Append(object.Kind(), object.Id(), object.Polyline().GetPath().Vertices());
}

platform::Ref<DrawingObject> Sheet::Add(ObjectKind kind, std::string_view id,
                                        std::span<const Point> vertices) {
    return m_store->Object(Append(kind, id, vertices));
}

std::uint32_t Sheet::Append(ObjectKind kind, std::string_view id, std::span<const Point> vertices) {
    TypeCodeOf(kind);
    const std::uint32_t position = m_store->Add(kind, id, vertices);
    if (m_index) {
        m_index->tree.insert(ValueOf(*m_store, position));
    }
    return position;
}

void Sheet::MoveVertices(const std::function<Point(Point)>& move) {
    if (m_index) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "The vertices cannot be moved once the sheet's index is built");
    }
    m_store->MoveVertices(move);
}

void Sheet::BuildIndex() {
    std::vector<ObjectValue> values;
    values.reserve(m_store->Size());
    for (std::uint32_t i = 0; i < m_store->Size(); ++i) {
        values.push_back(ValueOf(*m_store, i));
    }
    // Bulk loading packs the tree, which makes it both smaller and quicker to query.
    m_index = std::make_unique<Index>(Index{{values.begin(), values.end()}});
}

void Sheet::EnsureIndex() {
    Indexed();
}

Sheet::Index& Sheet::Indexed() {
    if (!m_index) {
        BuildIndex();
    }
    return *m_index;
}

void Sheet::Overlapping(const Box& box, std::vector<std::uint32_t>& found) const {
    if (!m_index) {
        RaiseEngineError(EngineError::InvalidArgument, "The sheet's index is not built yet");
    }
    found.clear();
    m_index->tree.query(bgi::intersects(box),
                        boost::make_function_output_iterator([&](const ObjectValue& value) {
                            found.push_back(value.second.position);
                        }));
    std::sort(found.begin(), found.end());
}

Path Sheet::PathOf(std::uint32_t position) const {
    return Path(m_store->Vertices(position), m_store->IndexSlot(position));
}

void Sheet::Matching(const Box& box, std::vector<std::uint32_t>& positions) {
    // The objects are read only where the index cannot decide, and all reads are
    // announced ahead, so that their cache misses overlap instead of queueing.
    thread_local std::vector<std::uint32_t> undecided;
    positions.clear();
    undecided.clear();
    Indexed().tree.query(bgi::intersects(box),
                         boost::make_function_output_iterator([&](const ObjectValue& value) {
                             const Box& range = value.first;
                             const Point lo = range.min_corner();
                             const Point hi = range.max_corner();
                             const std::uint32_t position = value.second.position;
                             // Every object found is made a view of, which reads its record.
                             m_store->PrefetchRecord(position);
                             if (bg::covered_by(range, box)) {
                                 positions.push_back(position);
                             } else if (value.second.outline == Outline::Rising) {
                                 if (SegmentMeetsBox(lo, hi, box)) {
                                     positions.push_back(position);
                                 }
                             } else if (value.second.outline == Outline::Falling) {
                                 if (SegmentMeetsBox({lo.x, hi.y}, {hi.x, lo.y}, box)) {
                                     positions.push_back(position);
                                 }
                             } else {
                                 undecided.push_back(position);
                             }
                         }));
    // The objects decided without being read are read next by whoever asked: their
    // vertices are asked for here too, beside those of the undecided.
    for (const std::uint32_t i : positions) {
        PrefetchVertices(m_store->Vertices(i));
    }
    for (const std::uint32_t i : undecided) {
        PrefetchVertices(m_store->Vertices(i));
    }
    for (const std::uint32_t i : undecided) {
        if (PathOf(i).Meets(box)) {
            positions.push_back(i);
        }
    }
    std::sort(positions.begin(), positions.end());
}

std::vector<platform::Ref<DrawingObject>> Sheet::InBox(const Box& box) {
    std::vector<std::uint32_t>& positions = FoundPositions();
    Matching(box, positions);
    std::vector<platform::Ref<DrawingObject>> found;
    found.reserve(positions.size());
    for (const std::uint32_t i : positions) {
        found.push_back(m_store->Object(i));
    }
    return found;
}

void Sheet::ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool /*flag*/,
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
    std::vector<std::uint32_t>& positions = FoundPositions();
    Matching(box, positions);
    if (positions.empty()) {
        result.reset();
        return;
    }
    std::vector<platform::Ref<platform::Object>> found;
    found.reserve(positions.size());
    for (const std::uint32_t i : positions) {
        found.push_back(m_store->Object(i));
    }
    result = std::make_shared<QueryResult>(std::move(found));
}

platform::Ref<DrawingObject> Sheet::Locate(double x, double y, double tolerance) {
    RequireFinite(x, "The point's x");
    RequireFinite(y, "The point's y");
    RequireFinite(tolerance, "The locate tolerance");
    if (tolerance < 0.0) {
        RaiseEngineError(EngineError::InvalidArgument, "The locate tolerance cannot be negative");
    }
    const Point pointer{x, y};
    const auto& tree = Indexed().tree;
    // Squares that double in size about the pointer, up to the tolerance: once the best
    // object so far lies within a square, whatever lies outside it is farther. Zoomed far
    // out, the tolerance takes in much of the sheet, and walking all of that on each move
    // would cost what the view holds rather than what lies near the pointer. Distances are
    // rounded apart from the boxes, so an object as near as the best may sit a hair outside:
    // the slack keeps it, for the rule on equally near ones.
    const double slack = 1e-9 * (std::abs(x) + std::abs(y) + tolerance);
    std::optional<std::uint32_t> best;
    double bestDistance = tolerance;
    std::optional<Box> searched;
    for (double half = tolerance / kFirstSquareDivisor;; half = std::min(2.0 * half, tolerance)) {
        const Box square({x - half, y - half}, {x + half, y + half});
        tree.query(bgi::intersects(square),
                   boost::make_function_output_iterator([&](const ObjectValue& value) {
                       if (searched && bg::intersects(value.first, *searched)) {
                           return;
                       }
                       const std::uint32_t position = value.second.position;
                       const double distance = PathOf(position).ClosestTo(pointer).distance;
                       // Of equally near ones, the one added first.
                       if (distance < bestDistance ||
                           (distance == bestDistance && (!best || position < *best))) {
                           best = position;
                           bestDistance = distance;
                       }
                   }));
        if (half >= tolerance || (best && bestDistance + slack < half)) {
            break;
        }
        searched = square;
    }
    return best ? m_store->Object(*best) : nullptr;
}

void Sheet::RegisterComponent(const std::string& classId, ComponentFactory factory) {
    if (!factory) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "No factory was given for the component " + classId);
    }
    for (auto& [known, made] : m_factories) {
        if (SameClass(known, classId)) {
            made = std::move(factory);
            return;
        }
    }
    m_factories.emplace_back(classId, std::move(factory));
}

platform::Ref<platform::Object> Sheet::CreateComponent(const std::string& classId) {
    const auto found = std::find_if(m_factories.begin(), m_factories.end(), [&](const auto& known) {
        return SameClass(known.first, classId);
    });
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
