#pragma once

#include <cstddef>
#include <new>

namespace morvane::engine {

// Memory for views, given out again as views are let go: a scan makes and lets go a
// view of every object it finds, a dozen at a time, more than the general allocator
// keeps at hand for blocks of that size. Each thread keeps its own blocks; a block let
// go on another thread joins that thread's. Blocks beyond a few hundred a thread go
// back to the general allocator.
namespace view_memory {

// Room for the largest view with its count.
inline constexpr std::size_t kBlockBytes = 192;

void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes) noexcept;

}  // namespace view_memory

// What std::allocate_shared makes a view and its count with.
template <class T>
struct ViewAllocator {
    using value_type = T;

    ViewAllocator() = default;
    template <class U>
    ViewAllocator(const ViewAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(view_memory::Take(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { view_memory::Give(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const ViewAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace morvane::engine
