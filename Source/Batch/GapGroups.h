#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "Batch/GapRoom.h"

namespace morvane::batch {

// A crossing on the connector that takes its gap: its distance from the start, and the
// room around it.
struct Spot {
    double along = 0.0;
    Room room;
};

enum class GroupOutcome {
    Fits,
    // Too little of the straight run is left around the crossings for a visible gap.
    NoRoom,
    // The gap would leave a stub shorter than a half-width beside the gap before it,
    // across a bend.
    NextToAGap,
};

// Crossings first..last (indices into the spots) that share one gap.
struct GapGroup {
    std::size_t first = 0;
    std::size_t last = 0;
    // From the first and the last crossing to the ends of the gap: the half-width asked
    // for, or less where the room is short.
    double half = 0.0;
    GroupOutcome outcome = GroupOutcome::Fits;
};

// A gap the connector holds already, from and to distances along it (from <= to).
struct Held {
    double from = 0.0;
    double to = 0.0;
};

// Groups the crossings of one connector, given in ascending order along it: neighbours on
// one straight run that two gaps of `half` either side would leave less than `half` apart
// share a gap. Each gap keeps to the room of its crossings and leaves at least `half`
// of the connector between it and the gaps beside it, those placed before it and those
// `held` (in ascending order of `from`, none holding a crossing). The groups replace what
// `groups` held, so that its room serves connector after connector.
void GroupAlong(std::span<const Spot> spots, std::span<const Held> held, double half,
                std::vector<GapGroup>& groups);

}  // namespace morvane::batch
