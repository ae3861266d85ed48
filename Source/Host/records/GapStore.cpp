#include "Host/records/GapStore.h"

#include <string>

#include "platform/DrawingObjects.h"
#include "platform/Reference.h"

namespace morvane::host {

using platform::ErrorNumber;

std::int32_t GapStore::Count() {
    return static_cast<std::int32_t>(m_gaps.size());
}

void GapStore::Attach(const platform::Ref<platform::Object>& graphic) {
    platform::Use(platform::As<platform::IDrawingObject>(graphic)).SetGaps(shared_from_this());
}

void GapStore::AddGap(double x1, double y1, double x2, double y2) {
    // A connector that takes one gap usually takes several (gap-all gives each one
    // about as many as it has crossings): room for a few at once, not one, two, four.
    if (m_gaps.capacity() == 0) {
        m_gaps.reserve(kFirstRoom);
    }
    m_gaps.push_back(Gap{x1, y1, x2, y2});
}

void GapStore::RemoveGap(std::int32_t index) {
    At(index);
    m_gaps.erase(m_gaps.begin() + (index - 1));
}

void GapStore::RemoveAll() {
    m_gaps.clear();
}

platform::Ref<platform::Object> GapStore::GetGap(std::int32_t index, double& x1, double& y1,
                                                 double& x2, double& y2) {
    const Gap& gap = At(index);
    x1 = gap.x1;
    y1 = gap.y1;
    x2 = gap.x2;
    y2 = gap.y2;
    return std::make_shared<StoredGap>(gap);
}

const Gap& GapStore::At(std::int32_t index) const {
    if (index < 1 || index > static_cast<std::int32_t>(m_gaps.size())) {
        platform::Raise(ErrorNumber::SubscriptOutOfRange,
                        "Gap " + std::to_string(index) + " does not exist: the store holds " +
                            std::to_string(m_gaps.size()) +
                            (m_gaps.size() == 1 ? " gap, numbered 1" : " gaps, numbered from 1"));
    }
    return m_gaps[static_cast<std::size_t>(index - 1)];
}

}  // namespace morvane::host
