#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Host/drawing/Gap.h"
#include "platform/Point.h"

namespace morvane::host {

// The crossing a gap was made for: the object whose crossing with the gap's connector
// lies inside the gap, and where along the connector that crossing lay (from its
// start, in metres).
struct GapCrossing {
    std::string other;
    double along = 0.0;

    bool operator==(const GapCrossing&) const = default;
};

// One for each gap of a connector, in store order; none for a gap over no crossing.
using GapCrossings = std::vector<std::optional<GapCrossing>>;

// A recorded gap beside the crossing it was made for.
struct CrossedGap {
    Gap gap;
    std::optional<GapCrossing> crossing;

    bool operator==(const CrossedGap&) const = default;
};

using CrossedGaps = std::vector<CrossedGap>;

// A proper crossing of a connector with another object, as the drawing has it now.
struct CrossingPoint {
    std::string other;
    platform::Point at;
    double along = 0.0;
};

// Every proper crossing of the connector with that id, as the host's drawing has it.
using CrossingLookup = std::function<std::vector<CrossingPoint>(const std::string& connector)>;

// The crossing each of `gaps` is made for: the crossing inside its box nearest its
// middle, or none. A gap recorded before with a crossing (`recorded`) keeps its object
// while that still crosses inside it, and keeps the whole record while no crossing lies
// inside it, so that a drawing revised since does not lose what its gaps were made for.
GapCrossings CrossingsOf(const Gaps& gaps, const std::vector<CrossingPoint>& crossings,
                         const CrossedGaps& recorded);

// The gaps beside their crossings (`crossings` empty or one a gap).
CrossedGaps Crossed(const Gaps& gaps, const GapCrossings& crossings);

}  // namespace morvane::host
