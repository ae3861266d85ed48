#include "Engine/ViewMemory.h"

#include <utility>

namespace morvane::engine::view_memory {

namespace {

constexpr std::size_t kKept = 512;

// Set once the thread's blocks are given back, as it ends: views let go after that
// go to the general allocator.
thread_local bool gone = false;

// The free blocks of one thread, each holding the next.
struct FreeBlocks {
    struct Free {
        Free* next;
    };

    ~FreeBlocks() {
        while (first != nullptr) {
            ::operator delete(std::exchange(first, first->next), kBlockBytes);
        }
        gone = true;
    }

    Free* first = nullptr;
    std::size_t count = 0;
};

FreeBlocks& OfThisThread() {
    thread_local FreeBlocks blocks;
    return blocks;
}

}  // namespace

void* Take(std::size_t bytes) {
    if (bytes > kBlockBytes) {
        return ::operator new(bytes);
    }
    if (!gone) {
        FreeBlocks& blocks = OfThisThread();
        if (blocks.first != nullptr) {
            --blocks.count;
            return std::exchange(blocks.first, blocks.first->next);
        }
    }
    return ::operator new(kBlockBytes);
}

void Give(void* block, std::size_t bytes) noexcept {
    if (bytes > kBlockBytes) {
        ::operator delete(block, bytes);
        return;
    }
    if (!gone) {
        FreeBlocks& blocks = OfThisThread();
        if (blocks.count < kKept) {
            blocks.first = new (block) FreeBlocks::Free{blocks.first};
            ++blocks.count;
            return;
        }
    }
    ::operator delete(block, kBlockBytes);
}

}  // namespace morvane::engine::view_memory
