#include "Engine/Path.h"

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/distance.hpp>
#include <boost/geometry/algorithms/expand.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "Engine/EngineError.h"
#include "Engine/Predicates.h"
#include "Engine/Segments.h"

namespace morvane::engine {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using SegmentValue = std::pair<Box, std::uint32_t>;
using SegmentTree = bgi::rtree<SegmentValue, bgi::rstar<16>>;

// Pairs of paths with at most this many segment pairs are compared pair by pair.
constexpr std::size_t kPairwiseUpTo = 1024;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double Distance(Point p, Point q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Far above what rounding moves a computed distance, relative to the coordinates.
constexpr double kRoundingSlack = 1e-12;

// Whether the boxes of segments a-b and c-d lie so far apart that the segments'
// computed distance cannot come below `best`, whatever its rounding; rounding is taken
// as for coordinates of magnitude `scaleAtLeast` at least.
bool SurelyFartherThan(Point a, Point b, Point c, Point d, double best, double scaleAtLeast = 0.0) {
    const double gx = std::max(
        {0.0, std::min(c.x, d.x) - std::max(a.x, b.x), std::min(a.x, b.x) - std::max(c.x, d.x)});
    const double gy = std::max(
        {0.0, std::min(c.y, d.y) - std::max(a.y, b.y), std::min(a.y, b.y) - std::max(c.y, d.y)});
    const double scale =
        std::max({scaleAtLeast, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                  std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)});
    const double reach = best + kRoundingSlack * scale;
    return gx * gx + gy * gy > reach * reach;
}

// As ClosestTo's search at distance 0.0 reads them: whether a segment before `segment`
// has a box that holds p. Not inlined: the box it builds made the walk over a short
// path's segments copy the point through the stack, a stall on every call.
[[gnu::noinline]] bool IndexHoldsBefore(const SegmentTree& tree, Point p, std::size_t segment) {
    for (auto it = tree.qbegin(bgi::intersects(Box(p, p))); it != tree.qend(); ++it) {
        if (it->second < segment) {
            return true;
        }
    }
    return false;
}

// Orders the pieces along the path and joins those that touch or overlap, so that
// a crossing at a shared vertex counts once and a shared stretch that runs over
// several segments gives only its two ends.
Crossings Assemble(PathPieces& pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const PathPiece& l, const PathPiece& r) {
        return std::tie(l.segment, l.t0, l.t1) < std::tie(r.segment, r.t0, r.t1);
    });
    PathPieces joined;
    for (const PathPiece& piece : pieces) {
        if (!joined.empty()) {
            PathPiece& last = joined.back();
            const bool sameSegmentOverlap = last.segment == piece.segment && piece.t0 <= last.t1;
            if (sameSegmentOverlap || piece.p0 == last.p1) {
                if (!sameSegmentOverlap || piece.t1 > last.t1) {
                    last.segment = piece.segment;
                    last.t1 = piece.t1;
                    last.p1 = piece.p1;
                }
                continue;
            }
        }
        joined.push_back(piece);
    }
    Crossings crossings;
    crossings.reserve(joined.size());
    for (const PathPiece& piece : joined) {
        if (piece.p0 == piece.p1) {
            crossings.push_back({piece.p0, false});
        } else {
            crossings.push_back({piece.p0, true});
            crossings.push_back({piece.p1, true});
        }
    }
    return crossings;
}

// The length of the path up to each vertex.
template <class Lengths>
Lengths CumulativeLengths(std::span<const Point> vertices) {
    Lengths cumulative;
    cumulative.reserve(vertices.size());
    double length = 0.0;
    cumulative.push_back(0.0);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        length += Distance(vertices[i - 1], vertices[i]);
        cumulative.push_back(length);
    }
    return cumulative;
}

bool IsPointOutline(const CircleShape& outline) {
    return outline.a == 0.0 && outline.b == 0.0;
}

}  // namespace

struct PathCache {
    std::vector<double> cumulative;
    Box envelope;
    SegmentTree tree;
};

PathIndexSlot::PathIndexSlot() = default;
PathIndexSlot::PathIndexSlot(PathIndexSlot&&) noexcept = default;
PathIndexSlot& PathIndexSlot::operator=(PathIndexSlot&&) noexcept = default;
PathIndexSlot::~PathIndexSlot() = default;

Path::Path(std::span<const Point> vertices, PathIndexSlot* slot)
    : m_vertices(vertices), m_slot(slot) {
    if (m_vertices.empty()) {
        RaiseEngineError(EngineError::InvalidArgument, "A path needs at least one vertex");
    }
    if (Indexed() && m_slot == nullptr) {
        RaiseEngineError(EngineError::InvalidArgument, "A long path needs a slot for its index");
    }
}

const PathCache& Path::Cached() const {
    std::unique_ptr<PathCache>& cache = m_slot->m_cache;
    if (!cache) {
        std::vector<SegmentValue> values;
        values.reserve(SegmentCount());
        for (std::size_t i = 0; i < SegmentCount(); ++i) {
            const auto [a, b] = Segment(i);
            values.emplace_back(SegmentBox(a, b), static_cast<std::uint32_t>(i));
        }
        cache = std::make_unique<PathCache>(
            PathCache{CumulativeLengths<std::vector<double>>(Vertices()), EnvelopeOf(Vertices()),
                      SegmentTree(values.begin(), values.end())});
    }
    return *cache;
}

Box Path::Envelope() const {
    return Indexed() ? Cached().envelope : EnvelopeOf(Vertices());
}

bool Path::Indexed() const {
    return SegmentCount() > kIndexedAbove;
}

template <class Visit>
void Path::ForSegmentsNear(const Box& box, Visit&& visit) const {
    if (Indexed()) {
        Cached().tree.query(bgi::intersects(box),
                            boost::make_function_output_iterator(
                                [&](const SegmentValue& value) { visit(value.second); }));
        return;
    }
    for (std::size_t i = 0; i < SegmentCount(); ++i) {
        const auto [a, b] = Segment(i);
        if (std::max(a.x, b.x) >= box.min_corner().x && std::min(a.x, b.x) <= box.max_corner().x &&
            std::max(a.y, b.y) >= box.min_corner().y && std::min(a.y, b.y) <= box.max_corner().y) {
            visit(i);
        }
    }
}

template <class Consider>
void Path::ForNearestSegments(const Box& probe, const double& best, Consider&& consider) const {
    const PathCache& cache = Cached();
    const auto within = [&](double reach) {
        const Box wide({probe.min_corner().x - reach, probe.min_corner().y - reach},
                       {probe.max_corner().x + reach, probe.max_corner().y + reach});
        bool any = false;
        cache.tree.query(bgi::intersects(wide),
                         boost::make_function_output_iterator([&](const SegmentValue& value) {
                             any = true;
                             consider(value.second);
                         }));
        return any;
    };
    double reach = cache.cumulative.back() / static_cast<double>(SegmentCount());
    if (!(reach > 0.0)) {
        reach = 1.0;
    }
    // A best distance already as short as a segment: its box holds every nearer one.
    if (best <= reach) {
        within(best);
        return;
    }
    // Widen the search until some segment is seen or the best distance is reached (one
    // found first may lie anywhere along a long path); the nearest one then lies within
    // the best distance found so far.
    double searched = 0.0;
    while (reach < best) {
        const bool seen = within(reach);
        searched = reach;
        if (seen) {
            break;
        }
        reach *= 2.0;
    }
    if (best > searched) {
        within(best);
    }
}

Nearest Path::ClosestTo(Point p, std::size_t likely) const {
    Nearest best{m_vertices.front(), kInfinity, 0};
    // The least distance, and of equal ones the first segment, whatever the order the
    // segments come in.
    const auto consider = [&](std::size_t i) {
        const auto [a, b] = Segment(i);
        double distance = 0.0;
        const Point q = ClosestOnSegment(a, b, p, distance);
        if (distance < best.distance || (distance == best.distance && i < best.segment)) {
            best = {q, distance, i};
        }
    };
    const std::size_t first = std::min(likely, SegmentCount() - 1);
    consider(first);
    // On the first segment tried, the point has no nearer one: only an earlier segment
    // through it could take its place.
    const std::size_t end = best.distance == 0.0 ? first : SegmentCount();
    if (!Indexed()) {
        // The first one is not read twice: a line has no other.
        for (std::size_t i = 0; i < end; ++i) {
            const auto [a, b] = Segment(i);
            if (i != first && !SurelyFartherThan(a, b, p, p, best.distance)) {
                consider(i);
            }
        }
        return best;
    }
    if (end != 0) {
        ForNearestSegments(Box(p, p), best.distance, consider);
    }
    return best;
}

bool Path::MayHoldBefore(Point p, std::size_t segment) const {
    if (!Indexed()) {
        for (std::size_t i = 0; i < segment; ++i) {
            const auto [a, b] = Segment(i);
            if (!SurelyFartherThan(a, b, p, p, 0.0)) {
                return true;
            }
        }
        return false;
    }
    return IndexHoldsBefore(Cached().tree, p, segment);
}

Point Path::Walk(Point from, double distance, platform::Along side) const {
    const PathStations stations(*this);
    const Station at = stations.Nearest(from);
    return stations.PointAt(
        side == platform::Along::TowardEnd ? at.along + distance : at.along - distance, at.segment);
}

PathStations::PathStations(const Path& path) : m_path(path) {
    if (path.Indexed()) {
        m_cumulative = path.Cached().cumulative;
        return;
    }
    m_worked = CumulativeLengths<decltype(m_worked)>(path.Vertices());
    m_cumulative = {m_worked.data(), m_worked.size()};
    Reach reach{Box(path.Vertices().front(), path.Vertices().front()), 0.0};
    for (const Point v : path.Vertices()) {
        bg::expand(reach.box, v);
        reach.scale = std::max(reach.scale, std::max(std::fabs(v.x), std::fabs(v.y)));
        m_reach.push_back(reach);
    }
}

double PathStations::At(std::size_t segment, Point at) const {
    return m_cumulative[segment] + Distance(m_path.Vertices()[segment], at);
}

Station PathStations::Nearest(Point p, std::size_t likely) const {
    const engine::Nearest nearest = m_path.ClosestTo(p, likely);
    return {At(nearest.segment, nearest.at), nearest.segment};
}

Station PathStations::Nearest(Point p, std::size_t segment, double along) const {
    // Where ClosestTo would find p at distance 0.0 on the segment tried first, with no
    // earlier segment to take it: the point itself, `along` from the start.
    const auto [a, b] = m_path.Segment(segment);
    if (OnSegment(a, b, p) && !MayHoldBefore(p, segment)) {
        return {along, segment};
    }
    return Nearest(p, segment);
}

bool PathStations::MayHoldBefore(Point p, std::size_t segment) const {
    // The segments before lie in the box of the vertices before, within its scale: a
    // point that box surely keeps apart is surely apart from each of them.
    if (segment == 0) {
        return false;
    }
    if (!m_reach.empty()) {
        const Reach& before = m_reach[segment];
        const Point low = before.box.min_corner();
        const Point high = before.box.max_corner();
        if (SurelyFartherThan(low, high, p, p, 0.0, before.scale)) {
            return false;
        }
    }
    return m_path.MayHoldBefore(p, segment);
}

std::size_t PathStations::SegmentHolding(double distance, std::size_t near) const {
    // The last segment starting at or before the distance (segments of length zero
    // included), as std::upper_bound finds it. A few steps from `near` find it when the
    // distance is close; further, it is looked up.
    constexpr int kSteps = 4;
    std::size_t i = std::min(near, m_cumulative.size() - 2);
    int steps = 0;
    for (; steps < kSteps && m_cumulative[i + 1] <= distance; ++steps) {
        ++i;
    }
    for (; steps < kSteps && m_cumulative[i] > distance; ++steps) {
        --i;
    }
    if (m_cumulative[i] > distance || m_cumulative[i + 1] <= distance) {
        const auto next = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), distance);
        i = static_cast<std::size_t>(next - m_cumulative.begin()) - 1;
    }
    return i;
}

Crossings Path::Intersections(const GeometryView& other) const {
    PathPieces pieces;
    const auto pointPiece = [&](std::size_t i, Point p) {
        const auto [a, b] = Segment(i);
        const double t = ParameterOn(a, b, p);
        pieces.push_back({i, t, t, p, p});
    };
    if (const Point* p = std::get_if<Point>(&other)) {
        ForSegmentsNear(Box(*p, *p), [&](std::size_t i) {
            const auto [a, b] = Segment(i);
            if (OnSegment(a, b, *p)) {
                pointPiece(i, *p);
            }
        });
    } else if (const CircleShape* outline = std::get_if<CircleShape>(&other)) {
        if (IsPointOutline(*outline)) {
            return Intersections(outline->centre);
        }
        const double reach = std::max(outline->a, outline->b) / 2.0;
        const Box around({outline->centre.x - reach, outline->centre.y - reach},
                         {outline->centre.x + reach, outline->centre.y + reach});
        ForSegmentsNear(around, [&](std::size_t i) {
            const auto [a, b] = Segment(i);
            const OutlineMeeting meeting = MeetOutline(a, b, *outline);
            for (std::size_t k = 0; k < meeting.count; ++k) {
                pointPiece(i, meeting.points[k]);
            }
        });
    } else {
        MeetingPieces(*std::get<const Path*>(other), pieces);
    }
    return Assemble(pieces);
}

void Path::MeetingPieces(const Path& other, PathPieces& pieces) const {
    pieces.clear();
    ForCandidatePairs(other, [&](std::size_t i, std::size_t j) {
        const auto [a, b] = Segment(i);
        const auto [c, d] = other.Segment(j);
        const SegmentMeeting meeting = Meet(a, b, c, d);
        if (meeting.kind == SegmentMeeting::Kind::Point) {
            const double t = ParameterOn(a, b, meeting.first);
            pieces.push_back({i, t, t, meeting.first, meeting.first});
        } else if (meeting.kind == SegmentMeeting::Kind::Overlap) {
            pieces.push_back({i, ParameterOn(a, b, meeting.first),
                              ParameterOn(a, b, meeting.second), meeting.first, meeting.second});
        }
    });
}

double Path::DistanceFrom(const Path& other, const PathPieces& pieces, Point& nearest) const {
    if (pieces.empty()) {
        return DistanceApart(other, nearest);
    }
    // The first meeting along this path is the nearest point answered.
    const PathPiece* first = &pieces.front();
    for (const PathPiece& piece : pieces) {
        if (std::tie(piece.segment, piece.t0) < std::tie(first->segment, first->t0)) {
            first = &piece;
        }
    }
    nearest = first->p0;
    return 0.0;
}

Crossings Path::CrossingsOf(PathPieces& pieces) {
    return Assemble(pieces);
}

template <class Pair>
void Path::ForCandidatePairs(const Path& other, Pair&& pair) const {
    // Walk the segments of the shorter path and look up the longer one's.
    if (other.SegmentCount() <= SegmentCount()) {
        for (std::size_t j = 0; j < other.SegmentCount(); ++j) {
            const auto [c, d] = other.Segment(j);
            ForSegmentsNear(SegmentBox(c, d), [&](std::size_t i) { pair(i, j); });
        }
    } else {
        for (std::size_t i = 0; i < SegmentCount(); ++i) {
            const auto [a, b] = Segment(i);
            other.ForSegmentsNear(SegmentBox(a, b), [&](std::size_t j) { pair(i, j); });
        }
    }
}

double Path::DistanceTo(const GeometryView& other, Point& nearest) const {
    if (const Point* p = std::get_if<Point>(&other)) {
        const Nearest closest = ClosestTo(*p);
        nearest = closest.at;
        return closest.distance;
    }
    if (const CircleShape* outline = std::get_if<CircleShape>(&other)) {
        return DistanceToOutline(*outline, nearest);
    }
    const Path& path = *std::get<const Path*>(other);
    PathPieces pieces;
    MeetingPieces(path, pieces);
    return DistanceFrom(path, pieces, nearest);
}

double Path::DistanceToOutline(const CircleShape& outline, Point& nearest) const {
    if (IsPointOutline(outline)) {
        return DistanceTo(outline.centre, nearest);
    }
    const Crossings crossings = Intersections(outline);
    if (!crossings.empty()) {
        nearest = crossings.front().at;
        return 0.0;
    }
    if (outline.a != outline.b) {
        RaiseEngineError(EngineError::NotSupported,
                         "The distance to an ellipse that is not a circle is not supported");
    }
    // Not meeting the outline, the path lies wholly inside or wholly outside it.
    const double radius = outline.a / 2.0;
    if (Distance(m_vertices.front(), outline.centre) < radius) {
        double farthest = 0.0;
        nearest = m_vertices.front();
        for (const Point& v : m_vertices) {
            const double distance = Distance(v, outline.centre);
            if (distance > farthest) {
                farthest = distance;
                nearest = v;
            }
        }
        return radius - farthest;
    }
    const Nearest closest = ClosestTo(outline.centre);
    nearest = closest.at;
    return closest.distance - radius;
}

double Path::DistanceApart(const Path& other, Point& nearest) const {
    double best = kInfinity;
    const auto consider = [&](std::size_t i, std::size_t j) {
        const auto [a, b] = Segment(i);
        const auto [c, d] = other.Segment(j);
        if (SurelyFartherThan(a, b, c, d, best)) {
            return;
        }
        Point candidate;
        const double distance = SegmentDistance(a, b, c, d, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    };
    if (SegmentCount() * other.SegmentCount() <= kPairwiseUpTo) {
        for (std::size_t i = 0; i < SegmentCount(); ++i) {
            for (std::size_t j = 0; j < other.SegmentCount(); ++j) {
                consider(i, j);
            }
        }
        return best;
    }
    // Past the pairwise limit the longer path has an index: for each segment of the
    // shorter one, only the index's segments within the best distance so far count.
    const bool thisIndexed = SegmentCount() >= other.SegmentCount();
    const Path& indexed = thisIndexed ? *this : other;
    const Path& walked = thisIndexed ? other : *this;
    for (std::size_t k = 0; k < walked.SegmentCount(); ++k) {
        const auto [c, d] = walked.Segment(k);
        indexed.ForNearestSegments(SegmentBox(c, d), best, [&](std::size_t i) {
            if (thisIndexed) {
                consider(i, k);
            } else {
                consider(k, i);
            }
        });
    }
    return best;
}

bool Path::Meets(const Box& box) const {
    if (!Indexed()) {
        for (std::size_t i = 0; i < SegmentCount(); ++i) {
            const auto [a, b] = Segment(i);
            if (SegmentMeetsBox(a, b, box)) {
                return true;
            }
        }
        return false;
    }
    const PathCache& cache = Cached();
    if (bg::covered_by(cache.envelope, box)) {
        return true;
    }
    for (auto it = cache.tree.qbegin(bgi::intersects(box)); it != cache.tree.qend(); ++it) {
        const auto [a, b] = Segment(it->second);
        if (SegmentMeetsBox(a, b, box)) {
            return true;
        }
    }
    return false;
}

}  // namespace morvane::engine
