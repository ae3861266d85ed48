#pragma once

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane::batch {

// A counting sort of items 0 .. n into numbered buckets, an item in one bucket or more:
// the items are counted into their buckets, then each written into the places of its
// buckets. In order, one thread takes the items in their order with plain counts, so that a
// bucket holds its items in their order; else the arena's threads take them a piece at a
// time and leave the order within a bucket to chance.

namespace counting {

// Items a thread takes at a time: a few thousand items are sorted on one.
constexpr std::size_t kItemsPerTask = 1024;

// A locked add waits for the stores before it, each write far from the last one among
// them: alone, a thread counts with plain adds.
inline std::uint32_t Take(std::uint32_t& counter, bool inOrder) {
    return inOrder ? counter++ : std::atomic_ref(counter).fetch_add(1, std::memory_order_relaxed);
}

template <class Each>
void ForEachItem(std::size_t items, bool inOrder, Each&& each) {
    if (inOrder) {
        for (std::size_t i = 0; i < items; ++i) {
            each(i);
        }
        return;
    }
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, items, kItemsPerTask),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              each(i);
                          }
                      });
}

}  // namespace counting

// The start of each of `buckets` buckets and, last, the end of the last: bucket b takes
// places starts[b] .. starts[b + 1]. `bucketsOf(i, file)` calls file(b) for each bucket b of
// item i.
template <class BucketsOf>
std::vector<std::uint32_t> BucketStarts(std::size_t buckets, std::size_t items, bool inOrder,
                                        BucketsOf&& bucketsOf) {
    std::vector<std::uint32_t> starts(buckets + 1, 0);
    counting::ForEachItem(items, inOrder, [&](std::size_t i) {
        bucketsOf(i, [&](std::size_t bucket) { counting::Take(starts[bucket + 1], inOrder); });
    });
    for (std::size_t b = 1; b < starts.size(); ++b) {
        starts[b] += starts[b - 1];
    }
    return starts;
}

// Writes the items into the buckets that `starts` gives: `write(i, place)` writes item i at
// place(b) for each bucket b it is in, which answers a free place of the bucket. The items
// must go in the buckets they were counted in, as often.
template <class Write>
void FillBuckets(const std::vector<std::uint32_t>& starts, std::size_t items, bool inOrder,
                 Write&& write) {
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    counting::ForEachItem(items, inOrder, [&](std::size_t i) {
        write(i, [&](std::size_t bucket) { return counting::Take(next[bucket], inOrder); });
    });
}

}  // namespace morvane::batch
