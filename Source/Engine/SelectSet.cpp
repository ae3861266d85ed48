/*
 * Holds the selection as an ordered list, read by 1-based index and replaced or extended by the
 * host; duplicates are kept as they come.
 */
#include "Engine/SelectSet.h"

#include <utility>

#include "Engine/EngineError.h"

namespace morvane::engine {

std::int32_t SelectSet::Count() {
    return static_cast<std::int32_t>(m_items.size());
}

platform::Ref<platform::Object> SelectSet::Item(std::int16_t index) {
    // Zero must be refused here, since the subtraction below would wrap it to a huge index.
    if (index < 1 || static_cast<std::size_t>(index) > m_items.size()) {
        RaiseEngineError(EngineError::OutOfRange,
                         "The selection has no item " + std::to_string(index));
    }
    return m_items[static_cast<std::size_t>(index) - 1];
}

void SelectSet::RemoveAll() {
    m_items.clear();
}

void SelectSet::Replace(std::vector<platform::Ref<platform::Object>> objects) {
    m_items = std::move(objects);
}

void SelectSet::Add(platform::Ref<platform::Object> object) {
    m_items.push_back(std::move(object));
}

}  // namespace morvane::engine
