#pragma once

#include <oneapi/tbb/task_arena.h>

namespace morvane::batch {

// Runs `work` on `threads` threads, or on every core for 0.
template <class Work>
void OnThreads(unsigned threads, Work&& work) {
    if (threads == 0) {
        work();
        return;
    }
    tbb::task_arena arena(static_cast<int>(threads));
    arena.execute(work);
}

}  // namespace morvane::batch
