/*
 * Stores the objects' data in parallel arrays, all addressed by the position that adding an object
 * returns. Positions are handed out in order and nothing here removes an object, so a position
 * stays good for the store's lifetime. Vertex numbers join a block number and an offset, which
 * lets a reader reach them without a search. The lock covers the table of views and the map of
 * index slots; adding, moving and setting gaps take no lock.
 */
#include "Engine/ObjectStore.h"

#include <algorithm>
#include <limits>

#include "Engine/DrawingObject.h"
#include "Engine/EngineError.h"

namespace morvane::engine {

namespace {

// Closed shapes pass, as A, B, A has two distinct vertices; A, A, A is refused. An empty span
// never reaches front(), since any_of then calls nothing.
void CheckVertices(std::span<const Point> vertices) {
    for (const Point& p : vertices) {
        RequireFinite(p.x, "A vertex's x");
        RequireFinite(p.y, "A vertex's y");
    }
    const bool distinct = std::any_of(vertices.begin(), vertices.end(),
                                      [&](const Point& p) { return !(p == vertices.front()); });
    if (vertices.size() < 2 || !distinct) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "A polyline needs at least two distinct vertices");
    }
}

}  // namespace

ObjectStore::ObjectStore() = default;
ObjectStore::~ObjectStore() = default;

std::uint32_t ObjectStore::Add(ObjectKind kind, std::string_view id,
                               std::span<const Point> vertices) {
    CheckVertices(vertices);
    // Checked before anything is stored, so that a refusal leaves the arrays in step; id ends are
    // kept in 32 bits.
    if (m_records.size() >= std::numeric_limits<std::uint32_t>::max() ||
        m_idChars.size() + id.size() > std::numeric_limits<std::uint32_t>::max()) {
        RaiseEngineError(EngineError::OutOfRange, "The sheet holds as many objects as it can");
    }
    const std::uint32_t first = Place(vertices);
    m_records.push_back({first, static_cast<std::uint32_t>(vertices.size()), kind, false});
    m_idChars.insert(m_idChars.end(), id.begin(), id.end());
    m_idEnd.push_back(static_cast<std::uint32_t>(m_idChars.size()));
    return static_cast<std::uint32_t>(m_records.size() - 1);
}

std::uint32_t ObjectStore::Place(std::span<const Point> vertices) {
    const std::size_t blocks = m_blocks.size();
    // Appending within the capacity never reallocates, so spans already given out by Vertices stay
    // valid.
    if (blocks > 0 && m_blocks.back().capacity() - m_blocks.back().size() >= vertices.size()) {
        std::vector<Point>& last = m_blocks.back();
        const auto first = static_cast<std::uint32_t>(((blocks - 1) << kBlockBits) + last.size());
        last.insert(last.end(), vertices.begin(), vertices.end());
        return first;
    }
    // Rounded up: 150000 vertices take 3 places of 65536.
    const std::size_t places = (vertices.size() + kBlockSize - 1) / kBlockSize;
    // The block number has the upper 16 bits of a vertex number, so 65536 blocks is the limit.
    if (blocks + places > (std::size_t{1} << (32 - kBlockBits))) {
        RaiseEngineError(EngineError::OutOfRange, "The sheet holds as many vertices as it can");
    }
    std::vector<Point> block;
    block.reserve(places * kBlockSize);
    block.assign(vertices.begin(), vertices.end());
    m_blocks.push_back(std::move(block));
    // The places a long path's block takes beyond its first stay empty.
    m_blocks.resize(blocks + places);
    return static_cast<std::uint32_t>(blocks << kBlockBits);
}

void ObjectStore::Reserve(std::size_t objects) {
    m_records.reserve(objects);
    m_idEnd.reserve(objects);
}

// Views given by Id may dangle after this, as the characters can move. Vertex blocks keep their
// spare room for Place to fill.
void ObjectStore::Trim() {
    m_records.shrink_to_fit();
    m_idEnd.shrink_to_fit();
    m_idChars.shrink_to_fit();
}

void ObjectStore::MoveVertices(const std::function<Point(Point)>& move) {
    for (std::vector<Point>& block : m_blocks) {
        for (Point& vertex : block) {
            vertex = move(vertex);
        }
    }
}

std::string_view ObjectStore::Id(std::uint32_t position) const {
    // With ids "ab" and "cde" the ends are 2 and 5, so position 1 begins at 2 and has length 3.
    const std::uint32_t begin = position == 0 ? 0 : m_idEnd[position - 1];
    return {m_idChars.data() + begin, m_idEnd[position] - begin};
}

std::span<const Point> ObjectStore::Vertices(std::uint32_t position) const {
    // Only the fields read: another thread may be giving the object a store.
    const Record& record = m_records[position];
    const std::vector<Point>& block = m_blocks[record.firstVertex >> kBlockBits];
    return {block.data() + (record.firstVertex & (kBlockSize - 1)), record.vertexCount};
}

Box ObjectStore::Range(std::uint32_t position) const {
    return EnvelopeOf(Vertices(position));
}

platform::Ref<platform::Object> ObjectStore::Gaps(std::uint32_t position) const {
    if (!m_records[position].gaps) {
        return nullptr;
    }
    const auto found = m_gaps.find(position);
    return found != m_gaps.end() ? found->second : nullptr;
}

void ObjectStore::SetGaps(std::uint32_t position, const platform::Ref<platform::Object>& store) {
    m_records[position].gaps = store != nullptr;
    if (store) {
        m_gaps[position] = store;
        // Told after the store is in the map, so the watcher can already read it through Gaps;
        // clearing a store is not announced.
        if (m_gapsGiven) {
            m_gapsGiven(position);
        }
    } else {
        m_gaps.erase(position);
    }
}

PathIndexSlot* ObjectStore::IndexSlot(std::uint32_t position) {
    if (m_records[position].vertexCount <= Path::kIndexedAbove + 1) {
        return nullptr;
    }
    // The first request creates an empty slot. Its address outlives the lock, because an
    // unordered_map does not move its elements when it grows.
    const std::lock_guard<std::mutex> hold(m_lock);
    return &m_indexes[position];
}

platform::Ref<DrawingObject> ObjectStore::Object(std::uint32_t position) {
    if (position >= Size()) {
        RaiseEngineError(EngineError::OutOfRange, "No object has that place on the sheet");
    }
    // Fetched before locking: IndexSlot takes the same mutex, which is not recursive.
    PathIndexSlot* slot = IndexSlot(position);
    const std::lock_guard<std::mutex> hold(m_lock);
    if (DrawingObject* known = m_views.Find(position)) {
        // One on its way out (no longer held) is replaced.
        if (platform::Ref<DrawingObject> held = known->weak_from_this().lock()) {
            return held;
        }
    }
    // Needs a store owned by a shared pointer, or shared_from_this throws. The table gets a bare
    // pointer, so it keeps no view alive.
    platform::Ref<DrawingObject> made = MakeView(shared_from_this(), position, slot);
    m_views.Set(position, made.get());
    return made;
}

void ObjectStore::Forget(std::uint32_t position, const DrawingObject* view) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // The view is passed too, since Object may already have put a newer one at this position.
    m_views.Erase(position, view);
}

}  // namespace morvane::engine
