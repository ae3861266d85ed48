/*
 * Matches a connector's gaps to the crossings they were made for, by geometry and by what was
 * recorded before. CrossingsOf sorts the crossings by x, collects those inside each gap's box and
 * picks one; Crossed puts such a result beside the gaps. The two lists are matched by position, so
 * CrossingsOf must add exactly one entry for each gap, in the order of the gaps.
 */
#include "Host/records/GapCrossings.h"

#include <algorithm>

#include "platform/Boxes.h"

namespace morvane::host {

GapCrossings CrossingsOf(const Gaps& gaps, const std::vector<CrossingPoint>& crossings,
                         const CrossedGaps& recorded) {
    // By x, so that the crossings in a gap's box are found without a walk of them all: a
    // connector gapped whole holds about as many gaps as it has crossings.
    std::vector<const CrossingPoint*> byX;
    byX.reserve(crossings.size());
    for (const CrossingPoint& crossing : crossings) {
        byX.push_back(&crossing);
    }
    std::sort(byX.begin(), byX.end(),
              [](const auto* l, const auto* r) { return l->at.x < r->at.x; });
    GapCrossings made;
    made.reserve(gaps.size());
    std::vector<const CrossingPoint*> inside;
    for (const Gap& gap : gaps) {
        inside.clear();
        // A gap may run either way, so the walk starts at its lower x: for x1 = 5 and x2 = 2 it
        // covers 2 to 5. InGapBox still decides, as x alone says nothing of y.
        const auto first = std::lower_bound(
            byX.begin(), byX.end(), std::min(gap.x1, gap.x2),
            [](const CrossingPoint* crossing, double x) { return crossing->at.x < x; });
        for (auto at = first; at != byX.end() && (*at)->at.x <= std::max(gap.x1, gap.x2); ++at) {
            if (InGapBox((*at)->at, gap)) {
                inside.push_back(*at);
            }
        }
        const CrossingPoint* nearest = nullptr;
        for (const CrossingPoint* crossing : inside) {
            // Strictly nearer, so of two equally near crossings the first in the sorted order
            // stays.
            if (nearest == nullptr ||
                MidpointDistance(crossing->at, gap) < MidpointDistance(nearest->at, gap)) {
                nearest = crossing;
            }
        }
        const auto before = std::find_if(
            recorded.begin(), recorded.end(),
            [&](const CrossedGap& r) { return r.gap == gap && r.crossing.has_value(); });
        if (before != recorded.end()) {
            const auto still = std::find_if(inside.begin(), inside.end(), [&](const auto* c) {
                return c->other == before->crossing->other;
            });
            if (still != inside.end()) {
                // The recorded object wins over a nearer one, but with the place where it crosses
                // now.
                nearest = *still;
            } else if (nearest == nullptr) {
                made.push_back(before->crossing);
                continue;
            }
        }
        made.push_back(nearest == nullptr
                           ? std::nullopt
                           : std::optional(GapCrossing{nearest->other, nearest->along}));
    }
    return made;
}

CrossedGaps Crossed(const Gaps& gaps, const GapCrossings& crossings) {
    CrossedGaps crossed;
    crossed.reserve(gaps.size());
    for (std::size_t k = 0; k < gaps.size(); ++k) {
        // A list shorter than the gaps, the empty one included, leaves the rest with no crossing.
        crossed.push_back({gaps[k], k < crossings.size() ? crossings[k] : std::nullopt});
    }
    return crossed;
}

}  // namespace morvane::host
