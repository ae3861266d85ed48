/*
 * Works out a perpendicular angle and renumbers orphan indices, without any state of its own.
 */
#include "analysis/GapMath.h"

#include <algorithm>

namespace morvane {

double PerpendicularTo(double angle) {
    return angle > 0 ? angle - kQuarterCircle : angle + kQuarterCircle;
}

void ForgetRemovedGap(std::vector<std::int32_t>& orphans, std::int32_t removed) {
    // Erased before the shift, or the index just above would become `removed` and go too: 2, 4, 5
    // without 4 gives 2, 4.
    std::erase(orphans, removed);
    for (std::int32_t& index : orphans) {
        if (index > removed) {
            --index;
        }
    }
}

}  // namespace morvane
