/*
 * Stateless coordinate arithmetic; only the range widening writes to its arguments.
 */
#include "platform/Boxes.h"

#include <cmath>

namespace morvane {

namespace {

// The ends may come in either order: 5 lies between 7 and 3 through the second test. NaN fails
// both.
bool Between(double value, double a, double b) {
    return (a <= value && value <= b) || (a >= value && value >= b);
}

}  // namespace

bool InGapBox(platform::Point p, const platform::Gap& gap) {
    return Between(p.x, gap.x1, gap.x2) && Between(p.y, gap.y1, gap.y2);
}

double MidpointDistance(platform::Point p, const platform::Gap& gap) {
    const double mx = (gap.x1 + gap.x2) / 2;
    const double my = (gap.y1 + gap.y2) / 2;
    return std::sqrt((p.x - mx) * (p.x - mx) + (p.y - my) * (p.y - my));
}

void WidenDegenerateRange(double xlo, double ylo, double& xhi, double& yhi) {
    // Each axis is judged alone: a vertical line with x from 2 to 2 becomes 2 to 2.001, while its
    // longer y extent stays.
    if (xhi - xlo < kDegenerateExtent) {
        xhi += kRangeWidening;
    }
    if (yhi - ylo < kDegenerateExtent) {
        yhi += kRangeWidening;
    }
}

}  // namespace morvane
