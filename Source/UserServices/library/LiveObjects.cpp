/*
 * Counts control objects and factory locks in atomics, so threads need no mutex; unloading
 * requires both at zero.
 */
#include "library/LiveObjects.h"

#include <atomic>

namespace morvane::server {

namespace {

std::atomic<std::int32_t> g_objects{0};
std::atomic<std::int32_t> g_locks{0};

}  // namespace

void ObjectCreated() {
    ++g_objects;
}

void ObjectDestroyed() {
    --g_objects;
}

void FactoryLocked() {
    ++g_locks;
}

void FactoryUnlocked() {
    std::int32_t locks = g_locks.load();
    // A failed exchange reloads `locks`, so two unlocks racing for one lock stop at 0.
    while (locks > 0 && !g_locks.compare_exchange_weak(locks, locks - 1)) {
    }
}

std::int32_t LiveObjectCount() {
    return g_objects.load();
}

std::int32_t FactoryLockCount() {
    return g_locks.load();
}

bool CanUnload() {
    return g_objects.load() == 0 && g_locks.load() == 0;
}

}  // namespace morvane::server
