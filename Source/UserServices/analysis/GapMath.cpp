#include "analysis/GapMath.h"

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

bool Between(double value, double a, double b) {
    return (a <= value && value <= b) || (a >= value && value >= b);
}

}  // namespace

bool InGapBox(double px, double py, double x1, double y1, double x2, double y2) {
    return Between(px, x1, x2) && Between(py, y1, y2);
}

double MidpointDistance(double x, double y, double x1, double y1, double x2, double y2) {
    const double mx = (x1 + x2) / 2;
    const double my = (y1 + y2) / 2;
    return std::sqrt((x - mx) * (x - mx) + (y - my) * (y - my));
}

void WidenDegenerateRange(double xlo, double ylo, double& xhi, double& yhi) {
    if (xhi - xlo < kDegenerateExtent) {
        xhi += kRangeWidening;
    }
    if (yhi - ylo < kDegenerateExtent) {
        yhi += kRangeWidening;
    }
}

double PerpendicularTo(double angle) {
    return angle > 0 ? angle - kQuarterCircle : angle + kQuarterCircle;
}

void ForgetRemovedGap(std::vector<std::int32_t>& orphans, std::int32_t removed) {
    std::erase(orphans, removed);
    for (std::int32_t& index : orphans) {
        if (index > removed) {
            --index;
        }
    }
}

}  // namespace morvane
