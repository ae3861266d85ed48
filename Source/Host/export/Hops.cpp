#include "Host/export/Hops.h"

#include <algorithm>
#include <cmath>

namespace morvane::host {

namespace {

// Relative to the gap's length: vertices of a straight gap lie a rounding off its chord.
constexpr double kStraight = 1e-9;

// Whether every vertex of the cut lies on the chord from its first to its last, in order.
bool IsStraight(const Polyline& cut, Point u, double length) {
    double along = 0.0;
    for (const Point& p : cut) {
        const double dx = p.x - cut.front().x;
        const double dy = p.y - cut.front().y;
        const double t = dx * u.x + dy * u.y;
        if (std::fabs(dx * u.y - dy * u.x) > kStraight * length || t < along - kStraight * length) {
            return false;
        }
        along = std::max(along, t);
    }
    return true;
}

}  // namespace

std::vector<HopVertex> HopPath(const CrossedCut& crossed, GapStyle style, HopSide side) {
    const Polyline& cut = crossed.cut;
    if (style == GapStyle::Gap || cut.size() < 2 || crossed.crossings.empty()) {
        return {};
    }
    const Point a = cut.front();
    const Point b = cut.back();
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0.0) {
        return {};
    }
    const Point u{(b.x - a.x) / length, (b.y - a.y) / length};
    if (!IsStraight(cut, u, length)) {
        return {};
    }
    // The left of the way the connector runs, turned to the side the rule asks for.
    Point n{-u.y, u.x};
    const bool horizontal = std::fabs(u.x) >= std::fabs(u.y);
    const bool wanted = horizontal ? n.y > 0.0 : n.x < 0.0;
    const bool left = wanted == (side == HopSide::UpOrLeft);
    if (!left) {
        n = {-n.x, -n.y};
    }
    std::vector<double> along;
    for (const Point& c : crossed.crossings) {
        along.push_back(std::clamp((c.x - a.x) * u.x + (c.y - a.y) * u.y, 0.0, length));
    }
    std::sort(along.begin(), along.end());
    along.erase(std::unique(along.begin(), along.end(),
                            [&](double l, double r) { return r - l <= kStraight * length; }),
                along.end());
    const double half = std::min(along.front(), length - along.back());
    if (half <= 0.0) {
        return {};
    }
    const auto at = [&](double t, double h) {
        return Point{a.x + u.x * t + n.x * h, a.y + u.y * t + n.y * h};
    };
    if (style == GapStyle::Square) {
        return {{a}, {at(0, half)}, {at(length, half)}, {b}};
    }
    // A half circle bulging to the left of its way turns clockwise.
    const double bulge = left ? -1.0 : 1.0;
    std::vector<HopVertex> path = {{a}};
    for (std::size_t i = 0; i < along.size(); ++i) {
        double r = half;
        if (i > 0) {
            r = std::min(r, (along[i] - along[i - 1]) / 2);
        }
        if (i + 1 < along.size()) {
            r = std::min(r, (along[i + 1] - along[i]) / 2);
        }
        const Point start = at(along[i] - r, 0);
        if (std::hypot(start.x - path.back().at.x, start.y - path.back().at.y) <=
            kStraight * length) {
            path.back().bulge = bulge;
        } else {
            path.push_back({start, bulge});
        }
        path.push_back({at(along[i] + r, 0)});
    }
    if (std::hypot(b.x - path.back().at.x, b.y - path.back().at.y) > kStraight * length) {
        path.push_back({b});
    } else {
        path.back().at = b;
    }
    return path;
}

}  // namespace morvane::host
