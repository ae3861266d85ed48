#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DrawingObject.h"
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

// The drawing objects of one sheet, in the order they were added, with an R-tree
// of their range boxes. The index is bulk loaded when first needed (or by
// BuildIndex); objects added after that go into it one by one.
class Sheet final : public platform::ISheet {
  public:
    using ComponentFactory = std::function<platform::Ref<platform::Object>()>;

    Sheet();
    ~Sheet() override;

    void Reserve(std::size_t count);
    void Add(platform::Ref<DrawingObject> object);
    platform::Ref<DrawingObject> Add(ObjectKind kind, std::string id,
                                     std::span<const Point> vertices);

    std::size_t Size() const { return m_objects.size(); }
    // Every object, in the order added (for writing a drawing out, not for queries).
    const std::vector<platform::Ref<DrawingObject>>& AllObjects() const { return m_objects; }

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
    // Positions of the objects that lie in or touch `box`, in the order added.
    std::vector<std::size_t> Matching(const Box& box);

    std::vector<platform::Ref<DrawingObject>> m_objects;
    std::unique_ptr<Index> m_index;
    // A few classes, each under the identifier it was registered with.
    std::vector<std::pair<std::string, ComponentFactory>> m_factories;
};

}  // namespace morvane::engine
