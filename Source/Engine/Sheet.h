#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/DrawingObject.h"
#include "Engine/ObjectList.h"
#include "Engine/ObjectStore.h"
#include "Engine/Point.h"
#include "platform/EngineApplication.h"

namespace morvane::engine {

class QueryResult final : public platform::IQueryResult {
  public:
    explicit QueryResult(std::vector<platform::Ref<platform::Object>> objects)
        : m_objects(std::move(objects)) {}

    const std::vector<platform::Ref<platform::Object>>& Objects() override { return m_objects; }

  private:
    std::vector<platform::Ref<platform::Object>> m_objects;
};

// The drawing objects of one sheet, in the order they were added, kept compact in an
// ObjectStore, with an R-tree of their range boxes. The index is bulk loaded when first
// needed (or by BuildIndex); objects added after that go into it one by one.
class Sheet final : public platform::ISheet {
  public:
    using ComponentFactory = std::function<platform::Ref<platform::Object>()>;

    Sheet();
    ~Sheet() override;

    void Reserve(std::size_t count);
    // A copy of the object, with its kind, id and vertices (not its gap store).
    void Add(const DrawingObject& object);
    platform::Ref<DrawingObject> Add(ObjectKind kind, std::string_view id,
                                     std::span<const Point> vertices);
    // The same without making its view; answers its position.
    std::uint32_t Append(ObjectKind kind, std::string_view id, std::span<const Point> vertices);
    // Gives back the room the store grew beyond what it holds (once a drawing is read).
    void Trim() { m_store->Trim(); }
    // Puts each vertex where `move` takes it (into other units, say), before the index is
    // built; raises InvalidArgument after.
    void MoveVertices(const std::function<Point(Point)>& move);

    std::size_t Size() const { return m_store->Size(); }
    // Every object, in the order added (for writing a drawing out, not for queries).
    ObjectList AllObjects() const { return ObjectList(*m_store); }
    // The object at `position` (from 0, in the order added).
    platform::Ref<DrawingObject> Object(std::uint32_t position) const {
        return m_store->Object(position);
    }
    // What the object at `position` is, read without making its view; safe from several
    // threads while nothing is added.
    ObjectKind Kind(std::uint32_t position) const { return m_store->Kind(position); }
    std::string_view Id(std::uint32_t position) const { return m_store->Id(position); }
    std::span<const Point> Vertices(std::uint32_t position) const {
        return m_store->Vertices(position);
    }
    Box Range(std::uint32_t position) const { return m_store->Range(position); }
    // The object's path over the vertices kept here, without making its view. A long
    // path builds its segment index when first needed: one thread at a time per object.
    Path PathOf(std::uint32_t position) const;
    platform::Ref<platform::Object> Gaps(std::uint32_t position) const {
        return m_store->Gaps(position);
    }
    // Room for `more` objects to be given a gap store besides those that have one.
    void ReserveGaps(std::size_t more) { m_store->ReserveGaps(more); }
    // `given` is told the position of every object given a gap store from now on.
    void WatchGaps(std::function<void(std::uint32_t position)> given) {
        m_store->WatchGaps(std::move(given));
    }

    void BuildIndex();
    // Builds the index unless it is built already.
    void EnsureIndex();

    // Objects lying in or touching the box (given in either corner order), in the
    // order added; `result` stays empty when none is found. `flag` is not used; a
    // filter is not supported and is refused.
    void ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool flag,
                      const platform::Ref<platform::Object>& filter,
                      platform::Ref<platform::IQueryResult>& result) override;
    // The same, typed.
    std::vector<platform::Ref<DrawingObject>> InBox(const Box& box);
    // Positions of the objects whose range boxes meet `box`, ascending. Reads only:
    // once the index is built (BuildIndex), several threads may ask at once.
    // `found` is emptied first and keeps its room.
    void Overlapping(const Box& box, std::vector<std::uint32_t>& found) const;

    // The object nearest to (x, y) within `tolerance` model units; of equally near
    // ones, the one added first. Empty when there is none.
    platform::Ref<DrawingObject> Locate(double x, double y, double tolerance);

    // Makes CreateComponent(classId) answer what `factory` makes.
    void RegisterComponent(const std::string& classId, ComponentFactory factory);
    // Raises CannotCreate for a class identifier nobody registered.
    platform::Ref<platform::Object> CreateComponent(const std::string& classId) override;

  private:
    struct Index;
    Index& Indexed();
    // Positions of the objects that lie in or touch `box`, in the order added, into
    // `positions`, emptied first.
    void Matching(const Box& box, std::vector<std::uint32_t>& positions);

    std::shared_ptr<ObjectStore> m_store;
    std::unique_ptr<Index> m_index;
    // A few classes, each under the identifier it was registered with.
    std::vector<std::pair<std::string, ComponentFactory>> m_factories;
};

}  // namespace morvane::engine
