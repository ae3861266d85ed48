/*
 * Converts a drawing's coordinates in place: MetresPerUnit gives the factor for a unit name and
 * Scale applies it to points and gaps.
 */
#include "Host/DrawingUnits.h"

namespace morvane::host {

std::optional<double> MetresPerUnit(std::string_view units) {
    if (units == "m") {
        return 1.0;
    }
    if (units == "mm") {
        return 0.001;
    }
    if (units == "in") {
        return 0.0254;
    }
    return std::nullopt;
}

void Scale(Drawing& drawing, double factor) {
    // With a factor of exactly 1 the multiplications would change nothing.
    if (factor == 1.0) {
        return;
    }
    for (DrawingItem& item : drawing.objects) {
        for (Point& point : item.points) {
            point = Point{point.x * factor, point.y * factor};
        }
        for (Gap& gap : item.gaps) {
            gap = Gap{gap.x1 * factor, gap.y1 * factor, gap.x2 * factor, gap.y2 * factor};
        }
    }
}

}  // namespace morvane::host
