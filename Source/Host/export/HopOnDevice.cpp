#include "Host/export/HopOnDevice.h"

#include <cmath>

namespace morvane::host {

namespace {

// A quarter circle as one cubic curve: its control points lie this share of the radius
// along the tangents.
constexpr double kQuarterCircle = 0.5522847498;

}  // namespace

QPainterPath HopOnDevice(const std::vector<HopVertex>& hop,
                         const std::function<QPointF(const Point&)>& map) {
    QPainterPath path(map(hop.front().at));
    for (std::size_t i = 1; i < hop.size(); ++i) {
        const Point a = hop[i - 1].at;
        const Point b = hop[i].at;
        if (hop[i - 1].bulge == 0.0) {
            path.lineTo(map(b));
            continue;
        }
        const double r = std::hypot(b.x - a.x, b.y - a.y) / 2;
        const Point u{(b.x - a.x) / (2 * r), (b.y - a.y) / (2 * r)};
        // Clockwise bulges to the left of the way from a to b.
        const double side = hop[i - 1].bulge < 0.0 ? 1.0 : -1.0;
        const Point n{-u.y * side, u.x * side};
        const auto at = [&](const Point& from, double along, double across) {
            return map({from.x + u.x * along + n.x * across, from.y + u.y * along + n.y * across});
        };
        const Point top{(a.x + b.x) / 2 + n.x * r, (a.y + b.y) / 2 + n.y * r};
        const double k = kQuarterCircle * r;
        path.cubicTo(at(a, 0, k), at(top, -k, 0), map(top));
        path.cubicTo(at(top, k, 0), at(b, 0, k), map(b));
    }
    return path;
}

}  // namespace morvane::host
