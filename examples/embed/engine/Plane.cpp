/*
 * Finds closest points, common points and distances for straight segments, and writes numbers and
 * points as text. Positions on a segment are parameters from 0 to 1, which ClosestParameter
 * produces and At turns back into points. Comparisons with zero are exact; no tolerance is
 * applied.
 */
#include "engine/Plane.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace embed {

namespace {

// Positive when b lies to the left of the direction from o to a with y pointing up, negative to
// the right, zero when the three are in line.
double Cross(XY o, XY a, XY b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double PointToSegment(XY p, const Segment& segment) {
    return Distance(p, At(segment, ClosestParameter(p, segment)));
}

}  // namespace

double Distance(XY a, XY b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

double ClosestParameter(XY p, const Segment& segment) {
    const auto& [a, b] = segment;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of zero length is a single point; dividing by its length would fail.
    if (length2 == 0.0) {
        return 0.0;
    }
    return std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
}

XY At(const Segment& segment, double t) {
    const auto& [a, b] = segment;
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

std::vector<XY> Meetings(const Segment& first, const Segment& second) {
    const auto& [a, b] = first;
    const auto& [c, d] = second;
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    // A second segment that is a single point also lands here, since both products are then zero.
    if (d1 == 0.0 && d2 == 0.0) {
        // Collinear: the overlap's ends, if the segments overlap at all.
        const double tc = ClosestParameter(c, first);
        const double td = ClosestParameter(d, first);
        const double lo = std::max(0.0, std::min(tc, td));
        const double hi = std::min(1.0, std::max(tc, td));
        // Clamping moves a disjoint segment onto the nearer end of the first, so that point must
        // also lie on the second. For x ranges 0 to 10 and 12 to 15 both parameters become 1, and
        // (10, 0) is 2 away: no meeting.
        if (PointToSegment(At(first, lo), second) != 0.0 || lo > hi) {
            return {};
        }
        return lo == hi ? std::vector<XY>{At(first, lo)}
                        : std::vector<XY>{At(first, lo), At(first, hi)};
    }
    const bool straddlesSecond = (d1 <= 0.0 && d2 >= 0.0) || (d1 >= 0.0 && d2 <= 0.0);
    const bool straddlesFirst = (d3 <= 0.0 && d4 >= 0.0) || (d3 >= 0.0 && d4 <= 0.0);
    if (!straddlesSecond || !straddlesFirst) {
        return {};
    }
    // The divisor cannot be zero: d1 and d2 are not both zero and do not share a sign. With -4 and
    // 12 the crossing lies at t = 0.25.
    return {At(first, d1 / (d1 - d2))};
}

double SegmentDistance(const Segment& first, const Segment& second) {
    if (!Meetings(first, second).empty()) {
        return 0.0;
    }
    // Between segments that do not meet, the shortest distance always involves an endpoint, so
    // four checks suffice.
    return std::min({PointToSegment(first.first, second), PointToSegment(first.second, second),
                     PointToSegment(second.first, first), PointToSegment(second.second, first)});
}

std::string Text(double value) {
    char buffer[32];
    // The conversion writes no terminating zero, so the string is built from the range.
    const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
    return std::string(buffer, end);
}

std::string Text(XY point) {
    std::string text = "(";
    text.append(Text(point.x)).append(", ").append(Text(point.y)).append(")");
    return text;
}

}  // namespace embed
