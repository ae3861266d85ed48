/*
 * Finds which gaps of each connector have other objects passing through them. The segments of all
 * objects go into one R-tree, so that a stretch cut out by a gap is compared with the segments
 * near it and not with the whole drawing. Break parts a connector into pieces and cuts; the pieces
 * are all kept, a cut only when the index finds a crossing on it.
 */
#include "Host/export/CrossedGaps.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <iterator>

namespace morvane::host {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoostPoint = bg::model::d2::point_xy<double>;
using Segment = bg::model::segment<BoostPoint>;
// A segment of an object, and which object it is.
using Entry = std::pair<Segment, std::size_t>;

Segment SegmentOf(const Point& a, const Point& b) {
    return Segment(BoostPoint(a.x, a.y), BoostPoint(b.x, b.y));
}

// Every segment of every object, found by the boxes they lie in.
class SegmentIndex {
  public:
    explicit SegmentIndex(const Drawing& drawing) {
        std::vector<Entry> entries;
        for (std::size_t owner = 0; owner < drawing.objects.size(); ++owner) {
            const Polyline& points = drawing.objects[owner].points;
            // Starting at the second point, an object with one point or none adds no segment.
            for (std::size_t i = 1; i < points.size(); ++i) {
                entries.emplace_back(SegmentOf(points[i - 1], points[i]), owner);
            }
        }
        // Given the whole range at once, the tree is packed in one go, which is quicker than
        // inserting entries singly.
        m_tree = bgi::rtree<Entry, bgi::rstar<16>>(entries.begin(), entries.end());
    }

    // Where objects other than `owner` cross or touch the stretch.
    std::vector<Point> Crossings(const Polyline& stretch, std::size_t owner) const {
        std::vector<Point> crossings;
        for (std::size_t i = 1; i < stretch.size(); ++i) {
            const Segment segment = SegmentOf(stretch[i - 1], stretch[i]);
            std::vector<Entry> found;
            // The index holds connectors with their gaps still closed, so without the owner test a
            // connector's own line would count as crossing its every cut.
            m_tree.query(bgi::intersects(segment) &&
                             bgi::satisfies([owner](const Entry& e) { return e.second != owner; }),
                         std::back_inserter(found));
            for (const Entry& entry : found) {
                std::vector<BoostPoint> points;
                // Segments that overlap along a line give the two ends of the shared part. A
                // crossing right at a bend of the stretch is found once for each segment meeting
                // there, and repeats are kept.
                bg::intersection(segment, entry.first, points);
                for (const BoostPoint& p : points) {
                    crossings.push_back({p.x(), p.y()});
                }
            }
        }
        return crossings;
    }

  private:
    bgi::rtree<Entry, bgi::rstar<16>> m_tree;
};

}  // namespace

std::vector<DrawnConnector> DrawnConnectors(const Drawing& drawing) {
    const SegmentIndex index(drawing);
    std::vector<DrawnConnector> connectors;
    for (std::size_t owner = 0; owner < drawing.objects.size(); ++owner) {
        const DrawingItem& item = drawing.objects[owner];
        if (item.kind != ObjectKind::Connector) {
            continue;
        }
        BrokenPolyline broken = Break(item.points, item.gaps);
        DrawnConnector drawn{&item, std::move(broken.pieces), {}};
        for (Polyline& cut : broken.cuts) {
            if (std::vector<Point> crossings = index.Crossings(cut, owner); !crossings.empty()) {
                drawn.crossed.push_back({std::move(cut), std::move(crossings)});
            }
        }
        connectors.push_back(std::move(drawn));
    }
    return connectors;
}

}  // namespace morvane::host
