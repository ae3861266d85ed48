#include "Host/convert/DxfImport.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

#include "Host/convert/ConvertError.h"
#include "Host/convert/ImportBudget.h"
#include "Host/convert/ImportedObjects.h"
#include "Host/convert/TextEncoding.h"
#include "Host/drawing/BrokenConnector.h"

namespace morvane::host {

namespace {

// Inserts of inserts deeper than this are taken for a block that inserts itself.
constexpr int kMaxNesting = 32;

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    Point operator()(const Point& p) const {
        return Point{a * p.x + b * p.y + c, d * p.x + e * p.y + f};
    }
    // This after `inner`.
    Affine operator*(const Affine& inner) const {
        return Affine{a * inner.a + b * inner.d,     a * inner.b + b * inner.e,
                      a * inner.c + b * inner.f + c, d * inner.a + e * inner.d,
                      d * inner.b + e * inner.e,     d * inner.c + e * inner.f + f};
    }
};

constexpr DxfOrdinal kInBlock = ~DxfOrdinal{0};

struct Shape {
    std::string layer;
    Polyline points;
    DxfOrdinal ordinal = kInBlock;
};

struct Insert {
    std::string block;
    std::string layer;
    DL_InsertData data;
};

// What placing a block makes.
struct PlacedCount {
    double points = 0;
    double copies = 0;
};

struct Block {
    Point base;
    std::vector<Shape> shapes;
    std::vector<Insert> inserts;
};

bool Matches(const std::vector<std::string>& patterns, const std::string& layer) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        return fnmatch(pattern.c_str(), layer.c_str(), FNM_CASEFOLD) == 0;
    });
}

class Collector final : public DL_CreationAdapter {
  public:
    Collector(const std::string& file, const DxfImportOptions& options,
              const std::vector<DxfJoin>& joins)
        : m_file(file), m_options(options), m_joins(joins) {}

    void addLine(const DL_LineData& line) override {
        Finish();
        Count();
        Add({{line.x1, line.y1}, {line.x2, line.y2}});
    }

    void addArc(const DL_ArcData& arc) override {
        Finish();
        Count();
        double sweep = std::fmod(arc.angle2 - arc.angle1, 360.0);
        if (sweep <= 0.0) {
            sweep += 360.0;
        }
        AddOcs(Round(arc.cx, arc.cy, arc.radius, arc.angle1 * std::numbers::pi / 180,
                     sweep * std::numbers::pi / 180));
    }

    void addCircle(const DL_CircleData& circle) override {
        Finish();
        Count();
        AddOcs(Round(circle.cx, circle.cy, circle.radius, 0.0, 2 * std::numbers::pi));
    }

    void addPolyline(const DL_PolylineData& polyline) override {
        Finish();
        Count();
        // Meshes and polyface meshes are 3D bodies, not lines.
        constexpr int kMesh = 16;
        constexpr int kPolyface = 64;
        if ((polyline.flags & (kMesh | kPolyface)) != 0) {
            Skip("POLYLINE mesh");
            return;
        }
        m_polyline.emplace();
        m_polylineOrdinal = m_ordinal;
        m_closed = (polyline.flags & 1) != 0;
        // The vertices end only when the next entity begins, with its own attributes.
        m_polylineLayer = Layer();
        m_polylineBelow = Below();
    }

    void addVertex(const DL_VertexData& vertex) override {
        if (m_polyline) {
            m_polyline->push_back(Vertex{Point{vertex.x, vertex.y}, vertex.bulge});
        }
    }

    void addBlock(const DL_BlockData& block) override {
        Finish();
        m_current = &m_blocks[block.name];
        m_current->base = Point{block.bpx, block.bpy};
    }

    void endBlock() override {
        Finish();
        m_current = &m_top;
    }

    void addInsert(const DL_InsertData& insert) override {
        Finish();
        m_current->inserts.push_back(Insert{insert.name, Layer(), insert});
    }

    void setVariableInt(const std::string& key, int value, int) override {
        if (key == "$INSUNITS") {
            m_insunits = value;
        }
    }

    void addText(const DL_TextData&) override { Skip("TEXT"); }
    void addMText(const DL_MTextData&) override { Skip("MTEXT"); }
    void addPoint(const DL_PointData&) override { Skip("POINT"); }
    void addEllipse(const DL_EllipseData&) override { Skip("ELLIPSE"); }
    void addSpline(const DL_SplineData&) override { Skip("SPLINE"); }
    void addHatch(const DL_HatchData&) override { Skip("HATCH"); }
    void addSolid(const DL_SolidData&) override { Skip("SOLID"); }
    void addImage(const DL_ImageData&) override { Skip("IMAGE"); }
    void addLeader(const DL_LeaderData&) override { Skip("LEADER"); }

    DxfImport Result() {
        Finish();
        m_unit = FileUnit();
        // Blocks of arrays of blocks grow by powers from a few lines of text.
        const PlacedCount placed = PlacedBy(m_top, 0);
        CheckImportBudget(m_file, placed.points, placed.copies);
        Join();
        ImportedObjects objects(m_file);
        Place(m_top, Affine{}, "", "", 0, objects);
        DxfImport result;
        result.drawing.objects = objects.Take();
        result.idsOf = std::move(m_idsOf);
        result.inBlocks = std::move(m_inBlocks);
        result.unit = m_unit;
        if (result.drawing.objects.empty()) {
            throw ConvertError(m_file +
                               ": the DXF holds no entity to convert (LINE, LWPOLYLINE, POLYLINE, "
                               "ARC, CIRCLE or INSERT)");
        }
        result.drawing.units = "m";
        for (const auto& [kind, count] : m_skipped) {
            result.leftOut.push_back(std::to_string(count) + " " + kind);
        }
        return result;
    }

  private:
    struct Vertex {
        Point at;
        double bulge;
    };

    std::string Layer() { return Utf8FromWindows1252(getAttributes().getLayer()); }

    // Numbers the path entities of ENTITIES as they come; `m_ordinal` is the current one's.
    void Count() {
        if (m_current == &m_top) {
            m_ordinal = m_nextOrdinal++;
        } else {
            m_ordinal = kInBlock;
        }
    }

    // Each join's entities become one shape at the place of its first.
    void Join() {
        if (m_joins.empty()) {
            return;
        }
        std::map<DxfOrdinal, std::size_t> at;
        for (std::size_t i = 0; i < m_top.shapes.size(); ++i) {
            if (m_top.shapes[i].ordinal != kInBlock) {
                at.emplace(m_top.shapes[i].ordinal, i);
            }
        }
        std::vector<bool> joined(m_top.shapes.size(), false);
        for (const DxfJoin& join : m_joins) {
            const auto first = at.find(join.first);
            if (first == at.end()) {
                continue;
            }
            Polyline& points = m_top.shapes[first->second].points;
            for (std::size_t k = 0; k < join.rest.size(); ++k) {
                const auto next = at.find(join.rest[k]);
                if (next == at.end()) {
                    continue;
                }
                if (k < join.between.size()) {
                    points.insert(points.end(), join.between[k].begin(), join.between[k].end());
                }
                const Polyline& more = m_top.shapes[next->second].points;
                points.insert(points.end(), more.begin(), more.end());
                joined[next->second] = true;
            }
        }
        std::vector<Shape> kept;
        for (std::size_t i = 0; i < m_top.shapes.size(); ++i) {
            if (!joined[i]) {
                kept.push_back(std::move(m_top.shapes[i]));
            }
        }
        m_top.shapes = std::move(kept);
    }

    // An arc of the stated share of the circle's sides, in the entity's own plane.
    Polyline Round(double cx, double cy, double radius, double start, double sweep) const {
        const int sides = std::max(
            2, static_cast<int>(std::ceil(m_options.circleSides * sweep / (2 * std::numbers::pi))));
        Polyline points;
        for (int i = 0; i <= sides; ++i) {
            const double angle = start + sweep * i / sides;
            points.push_back(Point{cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
        }
        return points;
    }

    // Arcs, circles and polylines lie in their object coordinate system; drawn from
    // below (extrusion toward -z) that system's x runs the other way.
    bool Below() { return getExtrusion()->getDirection()[2] < 0.0; }

    void AddOcs(Polyline points) { AddOcs(std::move(points), Layer(), Below(), m_ordinal); }

    void AddOcs(Polyline points, std::string layer, bool below, DxfOrdinal ordinal) {
        if (below) {
            for (Point& point : points) {
                point.x = -point.x;
            }
        }
        m_current->shapes.push_back(Shape{std::move(layer), std::move(points), ordinal});
    }

    void Add(Polyline points) {
        m_current->shapes.push_back(Shape{Layer(), std::move(points), m_ordinal});
    }

    void Finish() {
        if (!m_polyline) {
            return;
        }
        std::vector<Vertex> vertices = std::move(*m_polyline);
        m_polyline.reset();
        if (vertices.empty()) {
            return;
        }
        if (m_closed) {
            vertices.push_back(Vertex{vertices.front().at, 0.0});
        }
        Polyline points{vertices.front().at};
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            Bulge(vertices[i - 1], vertices[i].at, points);
        }
        if (points.size() == 1) {
            points.push_back(points.front());
        }
        AddOcs(std::move(points), m_polylineLayer, m_polylineBelow, m_polylineOrdinal);
    }

    // The stretch from `from` to `to`: straight, or an arc whose bulge is the tangent of
    // a quarter of its angle.
    void Bulge(const Vertex& from, const Point& to, Polyline& points) const {
        if (from.bulge == 0.0) {
            points.push_back(to);
            return;
        }
        const double sweep = 4 * std::atan(from.bulge);
        const double chord = std::hypot(to.x - from.at.x, to.y - from.at.y);
        if (chord == 0.0) {
            points.push_back(to);
            return;
        }
        const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
        // The centre lies to the left of the chord for a counter-clockwise arc.
        const double mx = (from.at.x + to.x) / 2, my = (from.at.y + to.y) / 2;
        const double toCentre = radius * std::cos(std::abs(sweep) / 2);
        const double side = sweep > 0 ? 1.0 : -1.0;
        const double ux = -(to.y - from.at.y) / chord * side,
                     uy = (to.x - from.at.x) / chord * side;
        const double cx = mx + ux * toCentre, cy = my + uy * toCentre;
        const double start = std::atan2(from.at.y - cy, from.at.x - cx);
        Polyline arc = Round(cx, cy, radius, start, sweep);
        arc.back() = to;
        points.insert(points.end(), arc.begin() + 1, arc.end());
    }

    void Skip(const std::string& kind) {
        Finish();
        ++m_skipped[kind];
    }

    Unit FileUnit() const {
        // Codes of $INSUNITS: 1 inch, 2 foot, 4 millimetre, 5 centimetre, 6 metre.
        const std::map<int, const char*> units = {
            {1, "in"}, {2, "ft"}, {4, "mm"}, {5, "cm"}, {6, "m"}};
        if (m_insunits == 0) {
            const std::optional<Unit> given = DxfUnit(m_options.units);
            if (!given) {
                throw ConvertError(m_file + ": the header gives no units and \"" + m_options.units +
                                   "\" is not one (mm, cm, m, in or ft)");
            }
            return *given;
        }
        const auto found = units.find(m_insunits);
        if (found == units.end()) {
            throw ConvertError(m_file + ": $INSUNITS " + std::to_string(m_insunits) +
                               " is not a unit read here (mm, cm, m, inch or foot)");
        }
        return *DxfUnit(found->second);
    }

    [[noreturn]] void RefuseSelfInsert(const Insert& insert) const {
        throw ConvertError(m_file + ": block \"" + insert.block + "\" inserts itself");
    }

    // What placing `block` makes, each block counted once.
    PlacedCount PlacedBy(const Block& block, int depth) {
        if (const auto known = m_placed.find(&block); known != m_placed.end()) {
            return known->second;
        }
        PlacedCount count;
        for (const Shape& shape : block.shapes) {
            count.points += static_cast<double>(shape.points.size());
        }
        for (const Insert& insert : block.inserts) {
            const auto found = m_blocks.find(insert.block);
            if (found == m_blocks.end()) {
                continue;
            }
            if (depth >= kMaxNesting) {
                RefuseSelfInsert(insert);
            }
            const double copies = static_cast<double>(std::max(1, insert.data.cols)) *
                                  static_cast<double>(std::max(1, insert.data.rows));
            const PlacedCount inner = PlacedBy(found->second, depth + 1);
            count.points += copies * inner.points;
            count.copies += copies * (1.0 + inner.copies);
        }
        m_placed.emplace(&block, count);
        return count;
    }

    void Place(const Block& block, const Affine& transform, const std::string& insertLayer,
               const std::string& outerBlock, int depth, ImportedObjects& objects) {
        for (const Shape& shape : block.shapes) {
            // Layer 0 in a block takes the insert's layer.
            const std::string& layer =
                shape.layer == "0" && !insertLayer.empty() ? insertLayer : shape.layer;
            const ObjectKind kind = Matches(m_options.connectorLayers, layer)
                                        ? ObjectKind::Connector
                                    : Matches(m_options.lineLayers, layer) ? ObjectKind::Line
                                                                           : ObjectKind::Other;
            Polyline points;
            for (const Point& point : shape.points) {
                const Point placed = transform(point);
                points.push_back(Point{m_unit.ToMetres(placed.x), m_unit.ToMetres(placed.y)});
            }
            const std::string id = objects.Add(kind, points, layer);
            if (id.empty()) {
                continue;
            }
            if (shape.ordinal != kInBlock) {
                m_idsOf.emplace(shape.ordinal, id);
            } else if (kind == ObjectKind::Connector) {
                m_inBlocks.emplace(id, outerBlock);
            }
        }
        for (const Insert& insert : block.inserts) {
            PlaceInsert(insert, transform, insertLayer,
                        outerBlock.empty() ? insert.block : outerBlock, depth, objects);
        }
    }

    void PlaceInsert(const Insert& insert, const Affine& transform, const std::string& insertLayer,
                     const std::string& outerBlock, int depth, ImportedObjects& objects) {
        const auto found = m_blocks.find(insert.block);
        if (found == m_blocks.end()) {
            throw ConvertError(m_file + ": INSERT of block \"" + insert.block +
                               "\", which the file does not define");
        }
        if (depth >= kMaxNesting) {
            RefuseSelfInsert(insert);
        }
        const DL_InsertData& data = insert.data;
        const double angle = data.angle * std::numbers::pi / 180;
        const double cosine = std::cos(angle), sine = std::sin(angle);
        const Block& block = found->second;
        const std::string layer =
            insert.layer == "0" && !insertLayer.empty() ? insertLayer : insert.layer;
        const int columns = std::max(1, data.cols), rows = std::max(1, data.rows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Move the base point to the origin, scale, turn, then move into place;
                // array copies step along the insert's turned axes.
                const double ox = column * data.colSp, oy = row * data.rowSp;
                const Affine local{
                    data.sx * cosine, -data.sy * sine,  data.ipx + ox * cosine - oy * sine,
                    data.sx * sine,   data.sy * cosine, data.ipy + ox * sine + oy * cosine};
                const Affine base{1, 0, -block.base.x, 0, 1, -block.base.y};
                Place(block, transform * local * base, layer, outerBlock, depth + 1, objects);
            }
        }
    }

    const std::string& m_file;
    const DxfImportOptions& m_options;
    const std::vector<DxfJoin>& m_joins;
    Block m_top;
    Block* m_current = &m_top;
    std::map<std::string, Block> m_blocks;
    std::optional<std::vector<Vertex>> m_polyline;
    bool m_closed = false;
    std::string m_polylineLayer;
    bool m_polylineBelow = false;
    DxfOrdinal m_polylineOrdinal = kInBlock;
    DxfOrdinal m_ordinal = kInBlock;
    DxfOrdinal m_nextOrdinal = 0;
    std::map<DxfOrdinal, std::string> m_idsOf;
    std::map<std::string, std::string> m_inBlocks;
    int m_insunits = 0;
    std::map<std::string, int> m_skipped;
    Unit m_unit;
    std::map<const Block*, PlacedCount> m_placed;
};

}  // namespace

std::optional<Unit> DxfUnit(const std::string& units) {
    const std::map<std::string, Unit> known = {{"mm", {1.0, 1000.0}},
                                               {"cm", {1.0, 100.0}},
                                               {"m", {}},
                                               {"in", {0.0254, 1.0}},
                                               {"ft", {0.3048, 1.0}}};
    const auto found = known.find(units);
    return found == known.end() ? std::nullopt : std::optional<Unit>(found->second);
}

DxfImport ReadDxf(const std::string& text, const std::string& file, const DxfImportOptions& options,
                  const std::vector<DxfJoin>& joins) {
    std::istringstream stream(text);
    Collector collector(file, options, joins);
    DL_Dxf reader;
    if (!reader.in(stream, &collector)) {
        throw ConvertError(file + ": cannot be read as a DXF");
    }
    return collector.Result();
}

}  // namespace morvane::host
