/*
 * Finds or makes a point when the pool's inline paths cannot answer.
 */
#include "Engine/PointPool.h"

#include <memory>

namespace morvane::engine {

PointPool& PointPool::MakeForThisThread() {
    thread_local PointPool pool;
    t_pool = &pool;
    return pool;
}

platform::Ref<PointGeometry> PointPool::Search() {
    std::size_t at = m_next;
    // One full round at most, wrapping at the end: from 62 of 64 it tries 62, 63, 0, 1.
    for (std::size_t tried = 0; tried < m_points.size(); ++tried, ++at) {
        at = at < m_points.size() ? at : 0;
        // One reference is the pool's own.
        if (m_points[at].use_count() == 1) {
            return Reuse(at);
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
