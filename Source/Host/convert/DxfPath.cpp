/*
 * Measures and cuts paths made of straight and arc stretches. Split parts a place into a stretch
 * index and a share, and OnStretch turns those into a point, along the chord or along the circle
 * that ArcOf finds; Locate goes the other way. CutPath sorts and merges the spans, collects the
 * runs between them and has Piece rebuild each run with bulges worked out for the part that is
 * kept.
 */
#include "Host/convert/DxfPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvane::host {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

double Distance(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The share of the arc at which it comes nearest `point`.
double ShareOnArc(const ArcOfBulge& arc, const Point& point) {
    const double angle = std::atan2(point.y - arc.centre.y, point.x - arc.centre.x);
    const double sweep = std::abs(arc.sweep);
    double turned = arc.sweep > 0 ? angle - arc.start : arc.start - angle;
    // The double fmod brings the angle into one positive turn: an arc starting at 170 degrees and
    // a point at -170 give -340, which becomes 20 degrees past the start.
    turned = std::fmod(std::fmod(turned, kTurn) + kTurn, kTurn);
    if (turned <= sweep) {
        return turned / sweep;
    }
    // Past its end: the nearer end, the way round that is shorter.
    return turned - sweep < kTurn - turned ? 1.0 : 0.0;
}

double ShareOnLine(const Point& from, const Point& to, const Point& point) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = dx * dx + dy * dy;
    if (length == 0.0) {
        return 0.0;
    }
    // `length` is the squared length, so the dot product over it is already a share. The clamp
    // puts a point beyond either end at that end.
    return std::clamp(((point.x - from.x) * dx + (point.y - from.y) * dy) / length, 0.0, 1.0);
}

}  // namespace

// Works from the chord: a bulge of 1 gives a sweep of pi, a radius of half the chord and a centre
// at its middle. Past half a turn the cosine is negative, which moves the centre to the other side
// of the chord. On false, `arc` is left untouched.
bool ArcOf(const Point& from, double bulge, const Point& to, ArcOfBulge& arc) {
    const double chord = Distance(from, to);
    if (bulge == 0.0 || chord == 0.0) {
        return false;
    }
    arc.sweep = 4 * std::atan(bulge);
    arc.radius = chord / (2 * std::sin(std::abs(arc.sweep) / 2));
    // The centre lies to the left of the chord for a counter-clockwise arc.
    const double toCentre = arc.radius * std::cos(std::abs(arc.sweep) / 2);
    const double side = arc.sweep > 0 ? 1.0 : -1.0;
    const double ux = -(to.y - from.y) / chord * side, uy = (to.x - from.x) / chord * side;
    arc.centre = Point{(from.x + to.x) / 2 + ux * toCentre, (from.y + to.y) / 2 + uy * toCentre};
    arc.start = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
    return true;
}

std::size_t DxfPath::Stretches() const {
    if (vertices.size() < 2) {
        return 0;
    }
    return closed ? vertices.size() : vertices.size() - 1;
}

namespace {

// Refers into the path's vertices, so it must not outlive the path or a change to its vertex list.
struct Stretch {
    const PathVertex& from;
    const Point& to;
};

Stretch StretchOf(const DxfPath& path, std::size_t index) {
    const std::size_t count = path.vertices.size();
    // The remainder joins the last vertex to the first on a closed path and lets an index run on
    // past the end: with four vertices, index 5 is stretch 1.
    return Stretch{path.vertices[index % count], path.vertices[(index + 1) % count].at};
}

Point OnStretch(const Stretch& stretch, double share) {
    ArcOfBulge arc;
    if (!ArcOf(stretch.from.at, stretch.from.bulge, stretch.to, arc)) {
        return Point{stretch.from.at.x + (stretch.to.x - stretch.from.at.x) * share,
                     stretch.from.at.y + (stretch.to.y - stretch.from.at.y) * share};
    }
    // Gives the end vertex itself, free of the rounding that the cosine and sine would bring in.
    if (share == 1.0) {
        return stretch.to;
    }
    const double angle = arc.start + arc.sweep * share;
    return Point{arc.centre.x + arc.radius * std::cos(angle),
                 arc.centre.y + arc.radius * std::sin(angle)};
}

// The bulge of the part of a stretch between two shares of it.
double PartBulge(const Stretch& stretch, double from, double to) {
    if (stretch.from.bulge == 0.0) {
        return 0.0;
    }
    // The arctangent of a bulge is a quarter of the sweep, so it scales with the share: half of a
    // bulge of 1 gives tan(pi/8), about 0.414, the bulge of a quarter circle.
    return std::tan(std::atan(stretch.from.bulge) * (to - from));
}

// The stretch a place lies on, counted on past the end for a closed path, and the share.
std::pair<std::size_t, double> Split(const DxfPath& path, double place) {
    const double whole = std::floor(place);
    auto index = static_cast<std::size_t>(std::max(0.0, whole));
    double share = place - whole;
    // The end of an open path belongs to its last stretch: with two stretches, place 2.0 becomes
    // stretch 1, share 1.0. The path needs at least one stretch, or the step back wraps round.
    if (!path.closed && index >= path.Stretches()) {
        index = path.Stretches() - 1;
        share = 1.0;
    }
    return {index, share};
}

// Emits a vertex at `from`, one at each whole place passed and one at `to`: 0.5 to 2.25 gives
// vertices at 0.5, 1, 2 and 2.25, the third with the bulge of only a quarter of its stretch.
DxfPath Piece(const DxfPath& path, double from, double to) {
    const std::size_t count = path.vertices.size();
    DxfPath piece;
    double at = from;
    while (at < to) {
        auto [index, share] = Split(path, at);
        const double stop = std::min(to, static_cast<double>(index) + 1.0);
        const Stretch stretch = StretchOf(path, index);
        const double stopShare = stop - static_cast<double>(index);
        piece.vertices.push_back(PathVertex{OnStretch(stretch, share),
                                            PartBulge(stretch, share, stopShare), index % count});
        at = stop;
    }
    const auto [index, share] = Split(path, to);
    // A share of exactly 1 comes only from the end of an open path, where the vertex is the
    // stretch's far one.
    const std::size_t last = share == 1.0 ? (index + 1) % count : index % count;
    piece.vertices.push_back(PathVertex{OnStretch(StretchOf(path, index), share), 0.0, last});
    return piece;
}

double Length(const DxfPath& path) {
    double length = 0.0;
    for (std::size_t i = 0; i < path.Stretches(); ++i) {
        const Stretch stretch = StretchOf(path, i);
        ArcOfBulge arc;
        length += ArcOf(stretch.from.at, stretch.from.bulge, stretch.to, arc)
                      ? arc.radius * std::abs(arc.sweep)
                      : Distance(stretch.from.at, stretch.to);
    }
    return length;
}

}  // namespace

Point DxfPath::At(double place) const {
    const auto [index, share] = Split(*this, place);
    return OnStretch(StretchOf(*this, index), share);
}

double DxfPath::Locate(const Point& point) const {
    double best = 0.0;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < Stretches(); ++i) {
        const Stretch stretch = StretchOf(*this, i);
        ArcOfBulge arc;
        const double share = ArcOf(stretch.from.at, stretch.from.bulge, stretch.to, arc)
                                 ? ShareOnArc(arc, point)
                                 : ShareOnLine(stretch.from.at, stretch.to, point);
        const double distance = Distance(OnStretch(stretch, share), point);
        if (distance < nearest) {
            nearest = distance;
            best = static_cast<double>(i) + share;
        }
    }
    return best;
}

std::vector<DxfPath> CutPath(const DxfPath& path, std::vector<PlaceSpan> spans, double shortest) {
    for (PlaceSpan& span : spans) {
        // Ends are put in ascending order, so a span over the start of a closed path has to come
        // as two: on four stretches, 3.5 to 4 and 0 to 0.5 leave 0.5 to 3.5.
        if (span.second < span.first) {
            std::swap(span.first, span.second);
        }
    }
    std::sort(spans.begin(), spans.end());
    std::vector<PlaceSpan> merged;
    for (const PlaceSpan& span : spans) {
        if (!merged.empty() && span.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, span.second);
        } else {
            merged.push_back(span);
        }
    }
    // With nothing to cut, the path comes back as it is, still closed if it was, and is not
    // measured against `shortest`.
    if (merged.empty()) {
        return {path};
    }
    std::vector<PlaceSpan> kept;
    if (path.closed) {
        for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
            kept.emplace_back(merged[i].second, merged[i + 1].first);
        }
        // The run after the last span goes on over the start: on four stretches, cuts at 0.5 to 1
        // and 2 to 2.5 leave 1 to 2 and 2.5 to 4.5.
        kept.emplace_back(merged.back().second, merged.front().first + path.End());
    } else {
        double at = 0.0;
        for (const PlaceSpan& span : merged) {
            kept.emplace_back(at, span.first);
            at = span.second;
        }
        kept.emplace_back(at, path.End());
    }
    std::vector<DxfPath> pieces;
    for (const auto& [from, to] : kept) {
        if (to <= from) {
            continue;
        }
        DxfPath piece = Piece(path, from, to);
        if (Length(piece) >= shortest) {
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

bool SamePath(const DxfPath& a, const DxfPath& b, double tolerance) {
    if (a.vertices.size() != b.vertices.size() || a.closed != b.closed) {
        return false;
    }
    // Vertices are compared in order, so the same ring begun at another vertex counts as
    // different. `source` plays no part.
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        if (Distance(a.vertices[i].at, b.vertices[i].at) > tolerance ||
            std::abs(a.vertices[i].bulge - b.vertices[i].bulge) > 1e-9) {
            return false;
        }
    }
    return true;
}

}  // namespace morvane::host
