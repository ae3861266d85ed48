#pragma once

#include <cstdint>
#include <vector>

#include "Batch/Stores.h"
#include "Engine/Sheet.h"

namespace morvane::batch {

struct RemovedGap {
    std::uint32_t connector = 0;
    platform::Gap ends;
};

struct TidyResult {
    // By connector in the order of the file, then in store order.
    std::vector<RemovedGap> removed;
    // Connectors whose stores were changed, in the order of the file.
    std::vector<std::uint32_t> changed;
};

// Removes every stored gap that holds no point where another object meets its
// connector: the gaps the command lists as orphans when it binds the connector
// (here any object counts, so that gaps at crossings with objects of kind other stay).
TidyResult RemoveOrphanGaps(engine::Sheet& sheet);

}  // namespace morvane::batch
