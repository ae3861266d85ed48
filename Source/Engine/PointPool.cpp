#include "Engine/PointPool.h"

#include <atomic>
#include <memory>

namespace morvane::engine {

PointPool& PointPool::OfThisThread() {
    thread_local PointPool pool;
    return pool;
}

platform::Ref<PointGeometry> PointPool::Take() {
    // Markers are let go one by one, so the point taken last is most often free again.
    std::size_t at = m_next;
    for (std::size_t tried = 0; tried < m_points.size(); ++tried, ++at) {
        at = at < m_points.size() ? at : 0;
        if (m_points[at].use_count() == 1) {
            // What the last holder did with the point happens before it is set again.
            std::atomic_thread_fence(std::memory_order_acquire);
            m_next = at;
            m_points[at]->Reset();
            return m_points[at];
        }
    }
    auto point = std::make_shared<PointGeometry>();
    if (m_points.size() < kKept) {
        m_points.push_back(point);
        m_next = m_points.size() - 1;
    }
    return point;
}

}  // namespace morvane::engine
