#pragma once

#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

namespace morvane::batch {

// The lists `list` of the parts, end to end in the order of the parts, copied side by
// side on the threads of the arena it runs in: the lists of a whole drawing run to tens
// of megabytes.
template <class Part, class Item>
std::vector<Item> Concatenated(std::span<const Part> parts, std::vector<Item> Part::*list) {
    std::vector<std::size_t> start(parts.size() + 1, 0);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        start[k + 1] = start[k] + (parts[k].*list).size();
    }
    std::vector<Item> all(start.back());
    tbb::parallel_for(std::size_t{0}, parts.size(), [&](std::size_t k) {
        std::copy((parts[k].*list).begin(), (parts[k].*list).end(),
                  all.begin() + static_cast<std::ptrdiff_t>(start[k]));
    });
    return all;
}

}  // namespace morvane::batch
