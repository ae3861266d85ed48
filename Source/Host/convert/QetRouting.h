#pragma once

#include <optional>
#include <vector>

#include "platform/Point.h"

namespace morvane::host {

using platform::Point;

// The way a terminal faces on the folio, as QElectroTech numbers it.
enum class QetFacing { North = 0, East = 1, South = 2, West = 3 };

// Where a conductor docks on a terminal, in scene units (y down), and the way the
// terminal faces.
struct QetDock {
    Point at;
    QetFacing facing = QetFacing::South;
};

// One stored segment of a conductor: horizontal or vertical, its signed length.
struct QetSegment {
    bool horizontal = false;
    double length = 0.0;
};

// The path QElectroTech draws for a conductor whose file stores none: out of each
// terminal by a step that ends on the grid, then across by one or two turns from the
// end more to the left, bridging through the grid line left of the middle where the
// two ends face apart. From `first` to `second`.
std::vector<Point> DefaultConductorPath(const QetDock& first, const QetDock& second);

// The stored segments laid end to end from `first`, the last point moved onto
// `second`; none when they do not reach it within one scene unit, where QElectroTech
// routes the conductor by default instead.
std::optional<std::vector<Point>> StoredConductorPath(const Point& first, const Point& second,
                                                      const std::vector<QetSegment>& segments);

// The path without repeated points, and without the middle point of three in a
// straight line running one way.
std::vector<Point> WithoutRedundantPoints(const std::vector<Point>& path);

}  // namespace morvane::host
