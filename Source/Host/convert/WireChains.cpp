/*
 * Joins wire segments into the longest polylines that run through plain two-wire corners. The
 * constructor records which wires end at each point and indexes the wires by bounding box; Chains
 * then walks from each point that is not such a corner, and afterwards takes up the closed rings
 * that are left. Joint decides where a walk goes on, and the shared used flags keep a wire from
 * being walked twice.
 */
#include "Host/convert/WireChains.h"

#include <algorithm>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <map>
#include <set>

namespace morvane::host {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using IndexPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
using IndexEntry = std::pair<IndexBox, std::size_t>;

// Coordinates are read from text to a few decimals: a millionth of a unit is "on".
constexpr double kOn = 1e-6;

// Orders by exact x, then y, so ends that differ by even a rounding error are separate keys; the
// tolerance applies to wires passing through a point, not to ends meeting.
struct Ordered {
    bool operator()(const Point& a, const Point& b) const {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }
};

// The box of what counts as on the wire.
IndexBox Reach(const WireSegment& wire) {
    // The margin keeps the box from missing a point that Inside would accept, since a level or
    // upright wire would otherwise have a box without thickness.
    return {{std::min(wire.from.x, wire.to.x) - kOn, std::min(wire.from.y, wire.to.y) - kOn},
            {std::max(wire.from.x, wire.to.x) + kOn, std::max(wire.from.y, wire.to.y) + kOn}};
}

// The wires by the boxes of their reach, packed at once.
bgi::rtree<IndexEntry, bgi::rstar<16>> WireIndex(const std::vector<WireSegment>& wires) {
    std::vector<IndexEntry> entries;
    entries.reserve(wires.size());
    for (std::size_t i = 0; i < wires.size(); ++i) {
        entries.emplace_back(Reach(wires[i]), i);
    }
    return bgi::rtree<IndexEntry, bgi::rstar<16>>(entries);
}

// Whether `point` lies on the wire between its ends, not at them.
bool Inside(const WireSegment& wire, const Point& point) {
    const double dx = wire.to.x - wire.from.x;
    const double dy = wire.to.y - wire.from.y;
    const double px = point.x - wire.from.x;
    const double py = point.y - wire.from.y;
    const double squared = dx * dx + dy * dy;
    const double along = dx * px + dy * py;
    // The cross product is the distance from the line times the wire's length, hence the root on
    // the right. For a wire from (0,0) to (10,0) and the point (4,0), it is 0 and `along` is 40,
    // between 0 and 100, so the point is inside. A wire of no length has nothing inside it.
    return std::abs(dx * py - dy * px) <= kOn * std::sqrt(squared) && along > 0.0 &&
           along < squared && point != wire.from && point != wire.to;
}

class Chainer {
  public:
    Chainer(const std::vector<WireSegment>& wires, const std::vector<Point>& stops)
        : m_wires(wires),
          m_index(WireIndex(wires)),
          m_stops(stops.begin(), stops.end()),
          m_used(wires.size(), false) {
        for (std::size_t i = 0; i < wires.size(); ++i) {
            // A wire of no length is listed twice under its one point, which is why Joint also
            // asks that the two indices differ.
            m_ends[wires[i].from].push_back(i);
            m_ends[wires[i].to].push_back(i);
        }
    }

    std::vector<Polyline> Chains() {
        std::vector<Polyline> chains;
        for (const auto& [point, wires] : m_ends) {
            if (Joint(point)) {
                continue;
            }
            for (std::size_t wire : wires) {
                // A wire whose two ends both stop a chain is met from each of them; the second
                // meeting must skip it.
                if (!m_used[wire]) {
                    chains.push_back(Walk(point, wire));
                }
            }
        }
        // What is left are rings of joints.
        for (std::size_t wire = 0; wire < m_wires.size(); ++wire) {
            if (!m_used[wire]) {
                chains.push_back(Walk(m_wires[wire].from, wire));
            }
        }
        return chains;
    }

  private:
    bool Joint(const Point& point) {
        // Each point's answer is kept, as a walk and the loop over the ends may both ask for it,
        // and the search of the index is the costly part.
        const auto known = m_joints.find(point);
        if (known != m_joints.end()) {
            return known->second;
        }
        const std::vector<std::size_t>& wires = m_ends.at(point);
        const bool joint = wires.size() == 2 && wires[0] != wires[1] && !m_stops.contains(point) &&
                           !PassesThrough(point);
        m_joints.emplace(point, joint);
        return joint;
    }

    // Whether a wire passes through `point`, asked only of the wires whose reach holds it.
    bool PassesThrough(const Point& point) const {
        const IndexPoint at(point.x, point.y);
        for (auto found = m_index.qbegin(bgi::intersects(at)); found != m_index.qend(); ++found) {
            if (Inside(m_wires[found->second], point)) {
                return true;
            }
        }
        return false;
    }

    Polyline Walk(Point from, std::size_t wire) {
        Polyline chain{from};
        while (true) {
            m_used[wire] = true;
            const WireSegment& segment = m_wires[wire];
            // The wire may be drawn either way round, so the walk leaves by the end it did not
            // enter by.
            const Point to = segment.from == from ? segment.to : segment.from;
            chain.push_back(to);
            if (!Joint(to)) {
                return chain;
            }
            const std::vector<std::size_t>& there = m_ends.at(to);
            const std::size_t next = there[0] == wire ? there[1] : there[0];
            // Reached when a ring closes. Wires (0,0)-(1,0), (1,0)-(1,1) and (1,1)-(0,0) give four
            // points, the first repeated as the last.
            if (m_used[next]) {
                return chain;
            }
            from = to;
            wire = next;
        }
    }

    // Refers to the caller's vector, which must outlive the Chainer and keep its order, as wires
    // are known by index throughout.
    const std::vector<WireSegment>& m_wires;
    bgi::rtree<IndexEntry, bgi::rstar<16>> m_index;
    std::set<Point, Ordered> m_stops;
    std::map<Point, std::vector<std::size_t>, Ordered> m_ends;
    std::map<Point, bool, Ordered> m_joints;
    std::vector<bool> m_used;
};

}  // namespace

std::vector<Polyline> ChainWires(const std::vector<WireSegment>& wires,
                                 const std::vector<Point>& stops) {
    return Chainer(wires, stops).Chains();
}

}  // namespace morvane::host
