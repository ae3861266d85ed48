#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace morvane::batch {

// Sorts stably, like std::stable_sort, but a short range in place: std::stable_sort
// takes a buffer from the heap on every call, which costs more than sorting the few
// crossings a connector or a pair of objects usually has.
template <class It, class Less>
void StableSortShort(It first, It last, Less less) {
    constexpr std::ptrdiff_t kShort = 16;
    if (last - first > kShort) {
        std::stable_sort(first, last, less);
        return;
    }
    for (It i = first; i != last; ++i) {
        auto moving = std::move(*i);
        It j = i;
        for (; j != first && less(moving, *std::prev(j)); --j) {
            *j = std::move(*std::prev(j));
        }
        *j = std::move(moving);
    }
}

}  // namespace morvane::batch
