/*
 * Collects the sheet place of each object told, once; objects without one are skipped.
 */
#include "Host/StoredObjects.h"

#include "Engine/DrawingObject.h"

namespace morvane::host {

void StoredObjects::Add(const std::shared_ptr<engine::DrawingObject>& object) {
    if (const auto place = m_placeOf(*object)) {
        m_places.insert(*place);
    }
}

}  // namespace morvane::host
