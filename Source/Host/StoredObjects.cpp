#include "Host/StoredObjects.h"

#include "Engine/DrawingObject.h"

namespace morvane::host {

void StoredObjects::Add(const std::shared_ptr<engine::DrawingObject>& object) {
    m_unplaced.push_back(object);
}

const std::set<std::uint32_t>& StoredObjects::Places() {
    for (const auto& told : m_unplaced) {
        if (const auto object = told.lock()) {
            if (const auto place = m_placeOf(*object)) {
                m_places.insert(*place);
            }
        }
    }
    m_unplaced.clear();
    return m_places;
}

}  // namespace morvane::host
