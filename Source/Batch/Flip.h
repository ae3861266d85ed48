#pragma once

#include <cstdint>

#include "Batch/Stores.h"
#include "Engine/Sheet.h"
#include "platform/Boxes.h"

namespace morvane::batch {

enum class FlipOutcome {
    // The gap was taken off one connector and placed on the other.
    Moved,
    // No stored gap holds a crossing.
    NoGap,
    // The other object of the crossing is a line or of kind other.
    CannotTakeGap,
    // The other connector has no room there for a visible gap between the corners and
    // ends of its straight run.
    NoRoom,
};

struct FlipResult {
    FlipOutcome outcome = FlipOutcome::NoGap;
    // The connector that held the gap, and the other object of its crossing.
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    engine::Point crossing;
    platform::Gap removed;
    platform::Gap placed;
};

// Moves the gap nearest (x, y) that holds a proper crossing to the other connector
// of that crossing, as a standard gap of `half` either side, shortened to keep to its
// straight run as gap-all shortens one. Of several crossings in
// the gap, the one nearest (x, y) decides. Nothing changes unless it is Moved.
FlipResult FlipGap(engine::Sheet& sheet, engine::Point pointer,
                   double half = platform::kStandardHalfGap);

}  // namespace morvane::batch
