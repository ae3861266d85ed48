#include "Batch/StandardGap.h"

namespace morvane::batch {

platform::Gap StandardGap(const engine::PathStations& stations, const SegmentPoint& first,
                          const SegmentPoint& last, double half) {
    // Walked as the connector's geometry walks (PointAlong), from each point's
    // nearest place on the path; one crossing is looked up once.
    const engine::Station from = stations.Nearest(first.at, first.segment, first.along);
    const engine::Station to =
        last.at == first.at ? from : stations.Nearest(last.at, last.segment, last.along);
    const engine::Point start = stations.PointAt(from.along - half, from.segment);
    const engine::Point end = stations.PointAt(to.along + half, to.segment);
    return {start.x, start.y, end.x, end.y};
}

}  // namespace morvane::batch
