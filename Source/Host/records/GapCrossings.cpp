#include "Host/records/GapCrossings.h"

#include <algorithm>

#include "platform/Boxes.h"

namespace morvane::host {

GapCrossings CrossingsOf(const Gaps& gaps, const std::vector<CrossingPoint>& crossings,
                         const CrossedGaps& recorded) {
    GapCrossings made;
    made.reserve(gaps.size());
    for (const Gap& gap : gaps) {
        const CrossingPoint* nearest = nullptr;
        for (const CrossingPoint& crossing : crossings) {
            if (InGapBox(crossing.at, gap) &&
                (nearest == nullptr ||
                 MidpointDistance(crossing.at, gap) < MidpointDistance(nearest->at, gap))) {
                nearest = &crossing;
            }
        }
        const auto before = std::find_if(
            recorded.begin(), recorded.end(),
            [&](const CrossedGap& r) { return r.gap == gap && r.crossing.has_value(); });
        if (before != recorded.end()) {
            const auto still = std::find_if(crossings.begin(), crossings.end(), [&](const auto& c) {
                return c.other == before->crossing->other && InGapBox(c.at, gap);
            });
            if (still != crossings.end()) {
                nearest = &*still;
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
        crossed.push_back({gaps[k], k < crossings.size() ? crossings[k] : std::nullopt});
    }
    return crossed;
}

}  // namespace morvane::host
