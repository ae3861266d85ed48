#include "canvas/PaintedGaps.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Host/session/EngineDrawing.h"

namespace morvane::editor {

namespace {

double LongestHalfOf(const host::Gaps& gaps, double longest) {
    for (const host::Gap& gap : gaps) {
        longest = std::max(longest, std::hypot(gap.x2 - gap.x1, gap.y2 - gap.y1) / 2);
    }
    return longest;
}

}  // namespace

void StoredGaps::Read(std::span<const std::uint32_t> positions, std::vector<Held>& gaps) const {
    gaps.clear();
    for (const std::uint32_t position : positions) {
        const auto store = host::EngineDrawing::StoreAt(m_sheet, position);
        // Held by the store itself, which the painting outlives on this thread.
        gaps.push_back(store && !store->Contents().empty() ? Held(store, &store->Contents())
                                                           : nullptr);
    }
}

double StoredGaps::LongestHalf() const {
    double longest = 0.0;
    for (std::uint32_t position = 0; position < m_sheet.Size(); ++position) {
        if (const auto store = host::EngineDrawing::StoreAt(m_sheet, position)) {
            longest = LongestHalfOf(store->Contents(), longest);
        }
    }
    return longest;
}

PaintedGaps::PaintedGaps(const engine::Sheet& sheet, std::span<const std::uint32_t> places) {
    for (const std::uint32_t position : places) {
        if (const auto store = host::EngineDrawing::StoreAt(sheet, position);
            store && !store->Contents().empty()) {
            m_gaps.emplace(position, std::make_shared<const host::Gaps>(store->Contents()));
            m_longestHalf = LongestHalfOf(store->Contents(), m_longestHalf);
        }
    }
}

void PaintedGaps::Set(std::uint32_t position, const host::Gaps& gaps) {
    Held copy = gaps.empty() ? nullptr : std::make_shared<const host::Gaps>(gaps);
    const std::unique_lock lock(m_lock);
    m_longestHalf = LongestHalfOf(gaps, m_longestHalf);
    if (copy) {
        m_gaps.insert_or_assign(position, std::move(copy));
    } else {
        m_gaps.erase(position);
    }
}

void PaintedGaps::Read(std::span<const std::uint32_t> positions, std::vector<Held>& gaps) const {
    gaps.clear();
    const std::shared_lock lock(m_lock);
    for (const std::uint32_t position : positions) {
        const auto found = m_gaps.find(position);
        gaps.push_back(found != m_gaps.end() ? found->second : nullptr);
    }
}

double PaintedGaps::LongestHalf() const {
    const std::shared_lock lock(m_lock);
    return m_longestHalf;
}

}  // namespace morvane::editor
