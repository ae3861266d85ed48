#include "Batch/StandardGap.h"

namespace morvane::batch {

platform::Gap StandardGap(const engine::PathStations& stations, SegmentPoint first,
                          SegmentPoint last, double half) {
    // Walked as the connector's geometry walks (PointAlong), from each point's
    // nearest place on the path; one crossing is looked up once.
    const double from = stations.Nearest(first.at, first.segment);
    const double to = last.at == first.at ? from : stations.Nearest(last.at, last.segment);
    const engine::Point start = stations.PointAt(from - half);
    const engine::Point end = stations.PointAt(to + half);
    return {start.x, start.y, end.x, end.y};
}

}  // namespace morvane::batch
