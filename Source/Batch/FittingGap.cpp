#include "Batch/FittingGap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Batch/CrossingSearch.h"
#include "Batch/GapRoom.h"
#include "platform/Gap.h"

namespace morvane::batch {

namespace {

// Of the crossings, the share that may offer less than the size chosen: they get a
// shorter gap, or are merged with a neighbour.
constexpr double kShortShare = 0.2;

// Sizes are a whole number of steps of 0.05 mm, so that a drawing's "gap" reads as a
// plain number: divided by the steps a metre holds, they are the nearest double to it.
constexpr double kStepsPerMetre = 20000;

// A crossing seen from the connector that takes its gap.
struct Offer {
    std::uint32_t object = 0;
    std::uint32_t run = 0;
    // From the start of the run, a stroke in.
    double along = 0.0;
    double room = 0.0;
};

}  // namespace

double FittingHalfGap(engine::Sheet& sheet) {
    const SearchResult search = FindCrossings(sheet, {});
    std::vector<Offer> offers;
    offers.reserve(search.crossings.size());
    for (const Crossing& c : search.crossings) {
        const std::uint32_t object = c.Interrupted();
        const std::size_t segment = object == c.connector ? c.segmentOnConnector : c.segmentOnOther;
        const Room room = RoomAt(sheet.Vertices(object), segment, c.at);
        offers.push_back({object, room.run, room.before, std::min(room.before, room.after)});
    }
    if (offers.empty()) {
        return platform::kStandardHalfGap;
    }
    std::sort(offers.begin(), offers.end(), [](const Offer& l, const Offer& r) {
        return l.object != r.object ? l.object < r.object
               : l.run != r.run     ? l.run < r.run
                                    : l.along < r.along;
    });
    std::vector<double> sizes(offers.size());
    for (std::size_t i = 0; i < offers.size(); ++i) {
        double size = offers[i].room;
        for (const std::size_t k : {i - 1, i + 1}) {
            if (k < offers.size() && offers[k].object == offers[i].object &&
                offers[k].run == offers[i].run && offers[k].along != offers[i].along) {
                size = std::min(size, std::fabs(offers[k].along - offers[i].along) / 3);
            }
        }
        sizes[i] = size;
    }
    const auto nth = sizes.begin() + static_cast<std::ptrdiff_t>(kShortShare * sizes.size());
    std::nth_element(sizes.begin(), nth, sizes.end());
    const double rounded = std::floor(*nth * kStepsPerMetre + 1e-9) / kStepsPerMetre;
    return std::clamp(rounded, kLeastVisibleHalf, platform::kStandardHalfGap);
}

}  // namespace morvane::batch
