#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace morvane::batch {

// Crossings first..last (indices into the positions) that share one gap.
struct GapGroup {
    std::size_t first = 0;
    std::size_t last = 0;
    // False when the gap would run past an end of the connector.
    bool fits = true;
};

// Whether a gap reaching `half` before `first` and after `last` (distances from the
// start) stays within a connector of `length`.
bool FitsAlong(double first, double last, double half, double length);

// Groups the crossings of one connector, given by their distances from its start in
// ascending order: neighbours closer together than one gap width (twice `half`)
// share a gap, which reaches `half` beyond the first and the last of them. The groups
// replace what `groups` held, so that its room serves connector after connector.
void GroupAlong(std::span<const double> positions, double half, double length,
                std::vector<GapGroup>& groups);

}  // namespace morvane::batch
