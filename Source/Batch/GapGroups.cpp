/*
 * Merges ascending positions into groups in one pass, then tests each finished group against the
 * connector's ends.
 */
#include "Batch/GapGroups.h"

namespace morvane::batch {

bool FitsAlong(double first, double last, double half, double length) {
    return first - half >= 0.0 && last + half <= length;
}

void GroupAlong(std::span<const double> positions, double half, double length,
                std::vector<GapGroup>& groups) {
    groups.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Measured from the group's last member, so groups chain: with half 3, positions 10, 15,
        // 20 share one; exactly 6 apart stay separate.
        if (!groups.empty() && positions[i] - positions[groups.back().last] < 2 * half) {
            groups.back().last = i;
        } else {
            groups.push_back({i, i, true});
        }
    }
    for (GapGroup& group : groups) {
        group.fits = FitsAlong(positions[group.first], positions[group.last], half, length);
    }
}

}  // namespace morvane::batch
