/*
 * Keeps ribbon bars by key and, on each bar, an ordered list of hosted controls. Lookups raise an
 * error when nothing matches, while adding a bar under a known key answers the existing one.
 */
#include "Engine/RibbonBars.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Engine/EngineError.h"

namespace morvane::engine {

platform::Ref<platform::IRibbonControl> RibbonControls::Item(std::int16_t index) {
    if (index < 1 || index > Count()) {
        RaiseEngineError(EngineError::OutOfRange,
                         "The ribbon bar has no control " + std::to_string(index));
    }
    return m_items[static_cast<std::size_t>(index) - 1];
}

std::int16_t RibbonControls::Add(platform::Ref<platform::Object> control) {
    // Count narrows the size to 16 bits, so growth stops at 32767, the last index it can express.
    if (m_items.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        RaiseEngineError(EngineError::OutOfRange,
                         "The ribbon bar holds as many controls as it can");
    }
    m_items.push_back(std::make_shared<RibbonControl>(std::move(control)));
    // The new control is last, so the count is also its 1-based index.
    return Count();
}

RibbonBar::RibbonBar() : m_controls(std::make_shared<RibbonControls>()) {}

platform::Ref<platform::IRibbonBar> RibbonBars::Item(const std::string& key) {
    // Keys match by exact spelling, case included.
    const auto found = std::find_if(m_bars.begin(), m_bars.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    if (found == m_bars.end()) {
        RaiseEngineError(EngineError::OutOfRange, "There is no ribbon bar \"" + key + "\"");
    }
    return found->second;
}

platform::Ref<RibbonBar> RibbonBars::Add(const std::string& key) {
    const auto found = std::find_if(m_bars.begin(), m_bars.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    if (found != m_bars.end()) {
        // Controls already on the bar stay.
        return found->second;
    }
    m_bars.emplace_back(key, std::make_shared<RibbonBar>());
    return m_bars.back().second;
}

}  // namespace morvane::engine
