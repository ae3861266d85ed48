/*
 * Decides which crossings along one connector share a gap and how wide each gap may be. A first
 * pass merges close neighbours; a second walks the groups once, fitting each between its run's
 * limits and the gaps on either side. Both inputs must be sorted along the connector, as the held
 * gaps are read with a cursor that never goes back.
 */
#include "Batch/GapGroups.h"

#include <algorithm>
#include <limits>

namespace morvane::batch {

void GroupAlong(std::span<const Spot> spots, std::span<const Held> held, double half,
                std::vector<GapGroup>& groups) {
    groups.clear();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        if (!groups.empty()) {
            const Spot& previous = spots[groups.back().last];
            if (spots[i].room.run == previous.room.run &&
                spots[i].along - previous.along < 3 * half) {
                groups.back().last = i;
                continue;
            }
        }
        groups.push_back({i, i});
    }
    constexpr double kNone = std::numeric_limits<double>::infinity();
    // Where the last gap before the group ends, and the first held gap after it.
    double end = -kNone;
    std::size_t next = 0;
    for (GapGroup& group : groups) {
        const Spot& first = spots[group.first];
        const Spot& last = spots[group.last];
        for (; next < held.size() && held[next].from < last.along; ++next) {
            end = std::max(end, held[next].to);
        }
        const double start = next < held.size() ? held[next].from : kNone;
        // With end = 5, a crossing at 8 and half = 2, only 1 is left on this side.
        const double before = std::min(first.room.before, first.along - end - half);
        const double after = std::min(last.room.after, start - last.along - half);
        group.half = FittingHalf(before, after, half);
        if (group.half == 0.0) {
            // Tested again without the neighbouring gaps, to tell which limit was to blame.
            group.outcome = FittingHalf(first.room.before, last.room.after, half) == 0.0
                                ? GroupOutcome::NoRoom
                                : GroupOutcome::NextToAGap;
            continue;
        }
        end = std::max(end, last.along + group.half);
    }
}

}  // namespace morvane::batch
