/*
 * Keeps a sorted list of places without repeats, putting off the sorting of late arrivals until
 * the list is read.
 */
#include "Host/session/StoredObjects.h"

#include <algorithm>
#include <iterator>

namespace morvane::host {

void StoredObjects::Add(std::uint32_t place) {
    // m_places stays strictly ascending. Adding 3, 7, 5, 5 leaves 3, 7 there and 5, 5 in
    // m_unsorted; Places then merges them into 3, 5, 7.
    if (m_unsorted.empty() && (m_places.empty() || place > m_places.back())) {
        m_places.push_back(place);
    } else if (m_places.empty() || place != m_places.back()) {
        m_unsorted.push_back(place);
    }
}

const std::vector<std::uint32_t>& StoredObjects::Places() const {
    if (!m_unsorted.empty()) {
        std::sort(m_unsorted.begin(), m_unsorted.end());
        const auto middle = static_cast<std::ptrdiff_t>(m_places.size());
        m_places.insert(m_places.end(), m_unsorted.begin(), m_unsorted.end());
        std::inplace_merge(m_places.begin(), m_places.begin() + middle, m_places.end());
        m_places.erase(std::unique(m_places.begin(), m_places.end()), m_places.end());
        m_unsorted.clear();
    }
    return m_places;
}

}  // namespace morvane::host
