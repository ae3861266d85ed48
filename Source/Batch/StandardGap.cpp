#include "Batch/StandardGap.h"

namespace morvane::batch {

platform::Gap StandardGap(const engine::PathStations& stations, engine::Point first,
                          engine::Point last, double half) {
    // Walked as the connector's geometry walks (PointAlong), from each point's
    // nearest place on the path; one crossing is looked up once.
    const double from = stations.Nearest(first);
    const double to = last == first ? from : stations.Nearest(last);
    const engine::Point start = stations.PointAt(from - half);
    const engine::Point end = stations.PointAt(to + half);
    return {start.x, start.y, end.x, end.y};
}

}  // namespace morvane::batch
