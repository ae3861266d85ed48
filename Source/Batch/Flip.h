#pragma once

#include <cstdint>
#include <string>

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

// What a flip did, told to the user: "no gap holds a crossing", "the gap of W1 crosses line
// L1, which cannot take a gap", "the gap of W1 cannot move to W2: it has no room there for a
// visible gap between its corners and ends" or "moved the gap from W1 to W2". `at` follows "the
// gap" where the caller names the crossing's place (" at (x, y)"), or is empty.
std::string FlipText(const engine::Sheet& sheet, const FlipResult& result, const std::string& at);

}  // namespace morvane::batch
