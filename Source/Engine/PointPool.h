#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "Engine/PointGeometry.h"
#include "platform/Reference.h"

namespace morvane::engine {

// Point geometries handed out again once every holder has let them go, so that the
// markers of a pointer move, made and let go by the thousand, cost no allocation after
// the first move. A point is taken on one thread and may be let go on any: each thread
// takes from its own pool. A pool keeps a few points; while all of them are held, new
// points are made as usual and are not kept.
class PointPool {
  public:
    static constexpr std::size_t kKept = 64;

    // Inline: asked once for every marker of a move.
    static PointPool& OfThisThread() {
        PointPool* const pool = t_pool;
        return pool != nullptr ? *pool : MakeForThisThread();
    }

    // A point at the origin that nobody else holds.
    platform::Ref<PointGeometry> Take() {
        // Markers are let go one by one, so the point taken last is most often free again:
        // that case stays inline, for the thousands of markers of a move.
        if (m_next < m_points.size() && m_points[m_next].use_count() == 1) {
            return Reuse(m_next);
        }
        return Search();
    }

  private:
    platform::Ref<PointGeometry> Reuse(std::size_t at) {
        // What the last holder did with the point happens before it is set again.
        std::atomic_thread_fence(std::memory_order_acquire);
        m_next = at;
        m_points[at]->Reset();
        return m_points[at];
    }
    platform::Ref<PointGeometry> Search();
    static PointPool& MakeForThisThread();

    // This thread's pool once made: a plain pointer is read without the check that
    // a thread-local object with a destructor needs on every use.
    static inline thread_local PointPool* t_pool = nullptr;

    std::vector<platform::Ref<PointGeometry>> m_points;
    // Where the search for a free point starts: the one taken last.
    std::size_t m_next = 0;
};

}  // namespace morvane::engine
