#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Path.h"
#include "Engine/Point.h"
#include "Engine/ViewTable.h"
#include "platform/Object.h"
#include "platform/ObjectKind.h"

namespace morvane::engine {

using platform::ObjectKind;

class DrawingObject;

// The objects of a sheet, kept compact: for each a kind, an id and where its vertices lie;
// the vertices in a few large blocks, the ids in one run of characters. What few objects
// have (a gap store, a long path's segment index) is kept beside, by position. The objects
// handed out are views over this (DrawingObject), made when asked for: while one is held,
// asking again gives that very one.
class ObjectStore final : public std::enable_shared_from_this<ObjectStore> {
  public:
    ObjectStore();
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // Refuses non-finite coordinates and fewer than two distinct vertices; answers the
    // position of the new object.
    std::uint32_t Add(ObjectKind kind, std::string_view id, std::span<const Point> vertices);
    void Reserve(std::size_t objects);
    // Gives back what the records grew beyond the objects they hold.
    void Trim();
    // Puts each vertex where `move` takes it; kept finite by the caller.
    void MoveVertices(const std::function<Point(Point)>& move);

    std::size_t Size() const { return m_records.size(); }
    ObjectKind Kind(std::uint32_t position) const { return m_records[position].kind; }
    std::string_view Id(std::uint32_t position) const;
    std::span<const Point> Vertices(std::uint32_t position) const;
    Box Range(std::uint32_t position) const;
    // Announces that the object's record is about to be read.
    void PrefetchRecord(std::uint32_t position) const { __builtin_prefetch(&m_records[position]); }

    // The gap store held for the object, or empty. Reading is safe from several threads
    // while nobody sets one.
    platform::Ref<platform::Object> Gaps(std::uint32_t position) const;
    void SetGaps(std::uint32_t position, const platform::Ref<platform::Object>& store);
    // Room for `more` objects to be given a store besides those that have one.
    void ReserveGaps(std::size_t more) { m_gaps.reserve(m_gaps.size() + more); }
    // `given` is told the position of every object given a store from now on.
    void WatchGaps(std::function<void(std::uint32_t)> given) { m_gapsGiven = std::move(given); }

    // Where the object's path keeps its segment index; empty for a path too short for one.
    PathIndexSlot* IndexSlot(std::uint32_t position);

    // The view of the object at `position`.
    platform::Ref<DrawingObject> Object(std::uint32_t position);
    // Called by a view as it goes.
    void Forget(std::uint32_t position, const DrawingObject* view);

  private:
    // Points a block holds; a longer path has a block of its own, taking the places of as
    // many blocks as it fills, so that a vertex is found from its number alone.
    static constexpr std::uint32_t kBlockBits = 16;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;

    std::uint32_t Place(std::span<const Point> vertices);

    std::vector<std::vector<Point>> m_blocks;
    // What a view reads of its object, together, so that making one touches a single
    // record: a scan makes a view of every object it finds, most of them read for the
    // first time.
    struct [[gnu::packed]] Record {
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
        ObjectKind kind;
        // Whether the object has a gap store in m_gaps: binding asks every connector for
        // its store, most of them having none, and the record is read already.
        bool gaps;
    };

    std::vector<Record> m_records;
    std::vector<std::uint32_t> m_idEnd;
    std::vector<char> m_idChars;
    std::unordered_map<std::uint32_t, platform::Ref<platform::Object>> m_gaps;
    std::function<void(std::uint32_t)> m_gapsGiven;
    // Views may be asked for from several threads at once.
    std::mutex m_lock;
    std::unordered_map<std::uint32_t, PathIndexSlot> m_indexes;
    ViewTable m_views;
};

}  // namespace morvane::engine
