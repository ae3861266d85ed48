#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace morvane::engine {
class DrawingObject;
}

namespace morvane::host {

// The objects of one sheet that were given a gap store, told as each store is attached,
// so that the stores are found without walking every object of the sheet. An object is
// a view that may be let go right after, so its place is taken as it is told.
class StoredObjects {
  public:
    // Where the object lies on the sheet; none for an object of another sheet.
    using PlaceOf = std::function<std::optional<std::uint32_t>(const engine::DrawingObject&)>;

    explicit StoredObjects(PlaceOf placeOf) : m_placeOf(std::move(placeOf)) {}

    void Add(const std::shared_ptr<engine::DrawingObject>& object);
    // The places of the objects told so far, in the order of the sheet.
    const std::set<std::uint32_t>& Places() const { return m_places; }

  private:
    PlaceOf m_placeOf;
    std::set<std::uint32_t> m_places;
};

}  // namespace morvane::host
