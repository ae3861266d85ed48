/*
 * Turns the text of a DXF into a drawing in metres, in two stages. While dxflib reads, the
 * callbacks of Collector gather shapes, inserts and annotations in the file's units, into the open
 * block or the sheet. Result then finds the unit, weighs the size of what the inserts make, joins
 * paths and places it all through nested transforms. The layer decides at placing what a shape
 * becomes. An entity whose parts arrive over several callbacks is closed by Finish, which
 * callbacks that begin an entity therefore call first.
 */
#include "Host/convert/DxfImport.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>

#include "Host/convert/AciColour.h"
#include "Host/convert/ConvertError.h"
#include "Host/convert/ImportBudget.h"
#include "Host/convert/ImportedObjects.h"
#include "Host/convert/MTextPlain.h"
#include "Host/convert/TextEncoding.h"
#include "Host/drawing/BrokenConnector.h"

namespace morvane::host {

namespace {

// Inserts of inserts deeper than this are taken for a block that inserts itself.
constexpr int kMaxNesting = 32;

// Splines of a higher degree than this are left out; drawings use 2 or 3.
constexpr std::size_t kMostSplineDegree = 25;

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
    // The defaults are the identity, by which the sheet itself is placed.
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    Point operator()(const Point& p) const {
        return Point{a * p.x + b * p.y + c, d * p.x + e * p.y + f};
    }
    // This after `inner`.
    Affine operator*(const Affine& inner) const {
        // `inner` acts first, so transform * local * base in PlaceInsert starts with the block's
        // base point and ends with the placement around the insert.
        return Affine{a * inner.a + b * inner.d,     a * inner.b + b * inner.e,
                      a * inner.c + b * inner.f + c, d * inner.a + e * inner.d,
                      d * inner.b + e * inner.e,     d * inner.c + e * inner.f + f};
    }
};

// All bits set, a number that the count from 0 does not come to; it marks a shape that has no
// number because it stands in a block.
constexpr DxfOrdinal kInBlock = ~DxfOrdinal{0};

// An annotation as read, and whether its colour is its layer's, which an insert's layer
// gives it in place of layer 0's.
struct StyledAnnotation : Annotation {
    bool byLayer = false;
};

struct Shape {
    // As the entity names it. Layer 0 is resolved only in Place, since each insert of the block
    // may give it another layer.
    std::string layer;
    Polyline points;
    DxfOrdinal ordinal = kInBlock;
    // An ARC's or CIRCLE's own shape, drawn as such where it is not an object, before the
    // annotation of its block numbered `annotationsBefore`.
    std::optional<StyledAnnotation> round = std::nullopt;
    std::size_t annotationsBefore = 0;
};

struct Insert {
    std::string block;
    std::string layer;
    DL_InsertData data;
};

// What placing a block makes.
struct PlacedCount {
    // Doubles, because nested arrays multiply beyond any integer: ten levels of 100 by 100 copies
    // make 10^40. Losing the last digits does no harm to a comparison with a limit.
    double points = 0;
    double copies = 0;
};

// A block definition, and likewise the sheet itself, kept as read so that each insert can place it
// anew.
struct Block {
    Point base;
    std::vector<Shape> shapes;
    std::vector<Insert> inserts;
    // In the file's units, in the block's own frame.
    std::vector<StyledAnnotation> annotations;
};

// Where an annotation of a block lands once the block is placed by `transform`: an arc or
// circle stays one where the placement keeps circles round and unmirrored, and becomes a
// polyline of its points elsewhere.
Annotation Placed(Annotation annotation, const Affine& transform, int circleSides);

// Patterns are those of the shell, with case ignored: "wire*" takes WIRES. An empty list matches
// no layer.
bool Matches(const std::vector<std::string>& patterns, const std::string& layer) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        return fnmatch(pattern.c_str(), layer.c_str(), FNM_CASEFOLD) == 0;
    });
}

class Collector final : public DL_CreationAdapter {
  public:
    // Keeps references and no copies: the file name, options, joins and handles have to outlive
    // the collector, as they do in ReadDxf.
    Collector(const std::string& file, const DxfImportOptions& options,
              const std::vector<DxfJoin>& joins, const std::map<DxfOrdinal, std::string>& handles)
        : m_file(file), m_options(options), m_joins(joins), m_handles(handles) {}

    void addLine(const DL_LineData& line) override {
        Finish();
        Count();
        // The ends of a LINE are in world coordinates even when it is drawn from below, so they go
        // through Add and not through AddOcs, which would mirror them.
        Add({{line.x1, line.y1}, {line.x2, line.y2}});
    }

    void addArc(const DL_ArcData& arc) override {
        Finish();
        Count();
        // The arc runs counter-clockwise from the first angle to the second, in degrees. From 350
        // to 10 the remainder is -340, and adding 360 gives a sweep of 20; equal angles give a
        // whole turn.
        double sweep = std::fmod(arc.angle2 - arc.angle1, 360.0);
        if (sweep <= 0.0) {
            sweep += 360.0;
        }
        const double start = arc.angle1 * std::numbers::pi / 180;
        // Both forms are kept because the layer is judged later: the points serve if the arc
        // becomes an object, the round form if it becomes an annotation. AddRound has to come
        // second, as it attaches to the shape that AddOcs has just added.
        AddOcs(Round(arc.cx, arc.cy, arc.radius, start, sweep * std::numbers::pi / 180));
        AddRound(AnnotationKind::Arc, {arc.cx, arc.cy}, arc.radius, start,
                 start + sweep * std::numbers::pi / 180);
    }

    void addCircle(const DL_CircleData& circle) override {
        Finish();
        Count();
        AddOcs(Round(circle.cx, circle.cy, circle.radius, 0.0, 2 * std::numbers::pi));
        AddRound(AnnotationKind::Circle, {circle.cx, circle.cy}, circle.radius, 0.0,
                 2 * std::numbers::pi);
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
        // A refused mesh leaves no polyline open, so the vertices that follow it are dropped here.
        if (m_polyline) {
            m_polyline->push_back(Vertex{Point{vertex.x, vertex.y}, vertex.bulge});
        }
    }

    void addBlock(const DL_BlockData& block) override {
        Finish();
        // A std::map does not move its elements, so this pointer, and the addresses that PlacedBy
        // uses as keys, stay good while more blocks are added.
        m_current = &m_blocks[block.name];
        m_current->base = Point{block.bpx, block.bpy};
    }

    void endBlock() override {
        // Has to run before m_current changes, or a polyline still open at the end of the block
        // would land on the sheet.
        Finish();
        m_current = &m_top;
    }

    void addInsert(const DL_InsertData& insert) override {
        Finish();
        // Only noted here. The name is looked up when the sheet is placed, so a block may be
        // defined after an insert that uses it.
        m_current->inserts.push_back(Insert{insert.name, Layer(), insert});
    }

    void setVariableInt(const std::string& key, int value, int) override {
        if (key == "$INSUNITS") {
            m_insunits = value;
        }
    }

    void addLayer(const DL_LayerData& layer) override {
        // Keyed by the decoded name, the form that Layer returns. Styled looks colours up while
        // entities are read, which relies on the layer table coming ahead of them, as it does in a
        // DXF.
        m_layerColours[Utf8FromWindows1252(layer.name)] = OwnColour();
    }

    void addText(const DL_TextData& text) override {
        Finish();
        AddText(text, Utf8FromWindows1252(text.text));
    }

    void addAttribute(const DL_AttributeData& attribute) override {
        Finish();
        // Attributes follow their insert, already placed on the sheet.
        constexpr int kInvisible = 1;
        if ((attribute.textGenerationFlags & kInvisible) == 0) {
            AddText(attribute, Utf8FromWindows1252(attribute.text));
        }
    }

    void addMTextChunk(const std::string& text) override { m_mtext += text; }

    void addMText(const DL_MTextData& data) override {
        Finish();
        // Joined before it is decoded and stripped, so that a formatting code cut in two by the
        // chunk limit is whole again. m_mtext is then cleared, or the next MTEXT would begin with
        // this one's text.
        const std::string text = MTextPlain(Utf8FromWindows1252(m_mtext + data.text));
        m_mtext.clear();
        StyledAnnotation mtext = Styled(AnnotationKind::Text);
        mtext.text = text;
        mtext.at = {data.ipx, data.ipy};
        // MTEXT's height is of its capitals, as ours is.
        mtext.height = data.height;
        // The direction vector, where there is one, goes before the angle.
        mtext.angle =
            data.dirx != 0.0 || data.diry != 0.0 ? std::atan2(data.diry, data.dirx) : data.angle;
        // Attachment 1 to 9: top, middle, bottom rows of left, centre, right.
        const int attachment = std::clamp(data.attachmentPoint, 1, 9) - 1;
        // Attachment 6 becomes 5 above: 5 % 3 = 2 is the right column and 5 / 3 = 1 the middle
        // row. The casts rely on the enums listing left, centre, right and top, centre, bottom in
        // that order.
        mtext.align = static_cast<HorizontalAlign>(attachment % 3);
        mtext.valign = static_cast<VerticalAlign>(attachment / 3);
        AddAnnotation(std::move(mtext));
    }

    void addEllipse(const DL_EllipseData& ellipse) override {
        Finish();
        // The major axis comes as a vector from the centre, which gives both its length and its
        // turn. The angles are parameters along the ellipse in radians, not directions seen from
        // the centre.
        const double major = std::hypot(ellipse.mx, ellipse.my);
        const double turn = std::atan2(ellipse.my, ellipse.mx);
        double sweep = ellipse.angle2 - ellipse.angle1;
        if (sweep <= 0.0) {
            sweep += 2 * std::numbers::pi;
        }
        // Compared with a tolerance, as a full turn read from decimals seldom comes out exact. A
        // whole ellipse is a polygon, which closes itself, so the loop below leaves out the last
        // point that would repeat the first.
        const bool whole = std::abs(sweep - 2 * std::numbers::pi) < 1e-9;
        StyledAnnotation curve = Styled(whole ? AnnotationKind::Polygon : AnnotationKind::Polyline);
        // With circleSides at 64, half an ellipse gets 32 sides; a short piece still gets 8.
        const int sides =
            std::max(8, static_cast<int>(m_options.circleSides * sweep / (2 * std::numbers::pi)));
        for (int i = 0; i <= sides - (whole ? 1 : 0); ++i) {
            const double t = ellipse.angle1 + sweep * i / sides;
            const double u = major * std::cos(t), v = major * ellipse.ratio * std::sin(t);
            curve.points.push_back({ellipse.cx + u * std::cos(turn) - v * std::sin(turn),
                                    ellipse.cy + u * std::sin(turn) + v * std::cos(turn)});
        }
        AddAnnotation(std::move(curve));
    }

    void addSpline(const DL_SplineData& spline) override {
        Finish();
        // The knots and points follow in callbacks of their own, and Finish makes the curve. The
        // style is taken now, while the attributes are still those of the spline.
        m_spline.emplace(Spline{spline.degree, {}, {}, {}, Styled(AnnotationKind::Polyline)});
    }
    void addControlPoint(const DL_ControlPointData& point) override {
        if (m_spline) {
            m_spline->controls.push_back({point.x, point.y});
        }
    }
    void addKnot(const DL_KnotData& knot) override {
        if (m_spline) {
            m_spline->knots.push_back(knot.k);
        }
    }
    void addFitPoint(const DL_FitPointData& point) override {
        if (m_spline) {
            m_spline->fits.push_back({point.x, point.y});
        }
    }

    void addSolid(const DL_SolidData& solid) override {
        Finish();
        StyledAnnotation filled = Styled(AnnotationKind::Polygon);
        // A SOLID's third and fourth corners come crosswise.
        for (const int corner : {0, 1, 3, 2}) {
            filled.points.push_back({solid.x[corner], solid.y[corner]});
        }
        // A triangle gives its third corner again as the fourth. In the order above the two are
        // neighbours, so one is dropped and three points remain; fewer than three enclose nothing
        // and are not added.
        filled.points.erase(std::unique(filled.points.begin(), filled.points.end()),
                            filled.points.end());
        filled.fill = Fill::Outline;
        if (filled.points.size() >= 3) {
            AddAnnotation(std::move(filled));
        }
    }

    void addHatch(const DL_HatchData& hatch) override {
        Finish();
        // m_hatch stays unset for a pattern, so the loops and edges that follow it are ignored.
        if (!hatch.solid) {
            ++m_skipped["HATCH (pattern)"];
            return;
        }
        m_hatch.emplace();
        // Taken at the start, because FinishHatch runs when the attributes may already be those of
        // the next entity.
        m_hatchStyle = Styled(AnnotationKind::Polygon);
    }
    void addHatchLoop(const DL_HatchLoopData&) override {
        if (m_hatch) {
            m_hatch->emplace_back();
        }
    }
    void addHatchEdge(const DL_HatchEdgeData& edge) override {
        if (!m_hatch || m_hatch->empty()) {
            return;
        }
        Polyline& loop = m_hatch->back();
        constexpr int kPolyline = 0, kLine = 1, kArc = 2, kEllipse = 3;
        if (edge.type == kPolyline) {
            for (const std::vector<double>& vertex : edge.vertices) {
                if (vertex.size() >= 2) {
                    loop.push_back({vertex[0], vertex[1]});
                }
            }
        } else if (edge.type == kLine) {
            loop.insert(loop.end(), {{edge.x1, edge.y1}, {edge.x2, edge.y2}});
        } else if (edge.type == kArc || edge.type == kEllipse) {
            // Angles of hatch edges are in radians here, unlike those of an ARC. One that ends at
            // or before its start gains a turn.
            double sweep = edge.angle2 - edge.angle1;
            sweep += sweep <= 0.0 ? 2 * std::numbers::pi : 0.0;
            const double major = edge.type == kArc ? edge.radius : std::hypot(edge.mx, edge.my);
            const double minor = edge.type == kArc ? edge.radius : major * edge.ratio;
            const double turn = edge.type == kArc ? 0.0 : std::atan2(edge.my, edge.mx);
            // A fixed number whatever the sweep: 16 with circleSides at 64, and never under 4.
            const int sides = std::max(4, m_options.circleSides / 4);
            for (int i = 0; i <= sides; ++i) {
                // A clockwise edge measures its angles the other way round, so they are negated: 0
                // to a quarter turn runs from 0 down to minus a quarter.
                const double t =
                    edge.ccw ? edge.angle1 + sweep * i / sides : -(edge.angle1 + sweep * i / sides);
                const double u = major * std::cos(t), v = minor * std::sin(t);
                loop.push_back({edge.cx + u * std::cos(turn) - v * std::sin(turn),
                                edge.cy + u * std::sin(turn) + v * std::cos(turn)});
            }
        }
    }

    void addPoint(const DL_PointData&) override { Skip("POINT"); }
    void addImage(const DL_ImageData&) override { Skip("IMAGE"); }
    void addLeader(const DL_LeaderData&) override { Skip("LEADER"); }

    // To be called once, after the reader is done: it moves the gathered members out. The order
    // inside matters, as each step uses what the one before has settled.
    DxfImport Result() {
        // Closes an entity that no other entity followed.
        Finish();
        // Found before anything is placed, since Place and AddPlaced convert with it.
        m_unit = FileUnit();
        // Blocks of arrays of blocks grow by powers from a few lines of text.
        const PlacedCount placed = PlacedBy(m_top, 0);
        CheckImportBudget(m_file, placed.points, placed.copies);
        Join();
        ImportedObjects objects(m_file);
        // The empty layer and block names mean that no insert stands around the sheet, so its
        // layer 0 stays layer 0.
        Place(m_top, Affine{}, "", "", 0, objects);
        DxfImport result;
        result.drawing.objects = objects.Take();
        result.drawing.annotations = std::move(m_annotations);
        result.idsOf = std::move(m_idsOf);
        result.numbered = objects.Numbers();
        result.inBlocks = std::move(m_inBlocks);
        result.unit = m_unit;
        if (result.drawing.objects.empty() && result.drawing.annotations.empty()) {
            throw ConvertError(m_file +
                               ": the DXF holds no entity to convert (LINE, LWPOLYLINE, POLYLINE, "
                               "ARC, CIRCLE or INSERT)");
        }
        // Lengths have become metres by now, whatever unit the file had.
        result.drawing.units = "m";
        CheckShownExtent(m_file, result.drawing);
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

    // The entity's own colour, by layer or by block as none.
    std::optional<Colour> OwnColour() {
        const DL_Attributes& attributes = getAttributes();
        // A 24-bit colour goes before the index, and a negative number means that there is none.
        // 0x336699 splits into 51, 102, 153.
        if (const int rgb = attributes.getColor24(); rgb >= 0) {
            return Colour{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb)};
        }
        return AciColour(attributes.getColor());
    }

    // An annotation on the entity's layer, in its colour (its layer's when by layer).
    StyledAnnotation Styled(AnnotationKind kind) {
        StyledAnnotation annotation;
        annotation.kind = kind;
        annotation.layer = Layer();
        constexpr int kByLayer = 256;
        // Remembered beside the colour itself, because AddPlaced has to look the colour up again
        // when an insert gives the annotation another layer.
        annotation.byLayer =
            getAttributes().getColor() == kByLayer && getAttributes().getColor24() < 0;
        if (annotation.byLayer) {
            annotation.colour = LayerColour(annotation.layer);
        } else {
            annotation.colour = OwnColour();
        }
        return annotation;
    }

    std::optional<Colour> LayerColour(const std::string& layer) const {
        // A layer that is not known and one without a colour give the same answer, none.
        const auto found = m_layerColours.find(layer);
        return found != m_layerColours.end() ? found->second : std::nullopt;
    }

    void AddAnnotation(StyledAnnotation annotation) {
        m_current->annotations.push_back(std::move(annotation));
    }

    void AddText(const DL_TextData& data, std::string text) {
        StyledAnnotation label = Styled(AnnotationKind::Text);
        label.text = std::move(text);
        // Justified text hangs from its second alignment point.
        const bool justified = data.hJustification != 0 || data.vJustification != 0;
        label.at = justified ? Point{data.apx, data.apy} : Point{data.ipx, data.ipy};
        // A TEXT's height is of its capitals, as ours is.
        label.height = data.height;
        label.angle = data.angle;
        // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit.
        label.align = data.hJustification == 2   ? HorizontalAlign::Right
                      : data.hJustification == 0 ? HorizontalAlign::Left
                                                 : HorizontalAlign::Centre;
        // Baseline (0) and bottom (1) both end as Bottom.
        label.valign = data.hJustification == 4 || data.vJustification == 2 ? VerticalAlign::Centre
                       : data.vJustification == 3                           ? VerticalAlign::Top
                                                                            : VerticalAlign::Bottom;
        // Text without characters or without height would show nothing, so it is dropped and not
        // counted among what was left out.
        if (!label.text.empty() && label.height > 0.0) {
            AddAnnotation(std::move(label));
        }
    }

    // A B-spline through its control points by de Boor's rule, or through its fit points
    // where it gives no control points.
    void FinishSpline() {
        // Taken out and reset before anything else: Skip below calls Finish, which would come back
        // here if the spline were still open.
        Spline spline = std::move(*m_spline);
        m_spline.reset();
        StyledAnnotation& curve = spline.curve;
        const std::size_t n = spline.controls.size();
        const std::size_t p = spline.degree;
        // Each point of the curve takes the square of the degree: a few numbers of a file
        // would otherwise ask for the cube of their count.
        if (p > kMostSplineDegree) {
            Skip("SPLINE of degree above " + std::to_string(kMostSplineDegree));
            return;
        }
        // A cubic over 4 control points needs 4 + 3 + 1 = 8 knots. Where the number does not fit,
        // the control points are joined by straight lines instead, and with fewer than two of them
        // the fit points are used.
        if (n >= 2 && p >= 1 && spline.knots.size() == n + p + 1) {
            const std::vector<double>& u = spline.knots;
            // Eight steps for each control point: 4 of them give 32 steps and 33 points.
            const int steps = static_cast<int>(n) * 8;
            // The knots never decrease: the span of each step starts at the last one's.
            std::size_t k = p;
            for (int i = 0; i <= steps; ++i) {
                // The curve is defined from knot p to knot n only. With knots 0, 0, 0, 0, 1, 1, 1,
                // 1 and degree 3 that is 0 to 1, so step 16 of 32 is t = 0.5.
                const double t = u[p] + (u[n] - u[p]) * i / steps;
                // The bound on k matters at the last step, where t equals the end knot: without it
                // k would run past the last span and the control points below would be read out of
                // range.
                while (k + 1 < n && t >= u[k + 1]) {
                    ++k;
                }
                // The p + 1 control points that bear on span k; k starts at p, so the first index
                // is never negative.
                std::vector<Point> d(spline.controls.begin() + static_cast<long>(k - p),
                                     spline.controls.begin() + static_cast<long>(k + 1));
                for (std::size_t r = 1; r <= p; ++r) {
                    // Runs downwards so that d[j - 1] still holds the value of the round before.
                    // After p rounds the point of the curve stands in d[p].
                    for (std::size_t j = p; j >= r; --j) {
                        const std::size_t at = j + k - p;
                        const double span = u[at + p - r + 1] - u[at];
                        // Repeated knots make spans of zero length; taking 0 there avoids the
                        // division.
                        const double a = span == 0.0 ? 0.0 : (t - u[at]) / span;
                        d[j] = {(1 - a) * d[j - 1].x + a * d[j].x,
                                (1 - a) * d[j - 1].y + a * d[j].y};
                    }
                }
                curve.points.push_back(d[p]);
            }
        } else if (n >= 2) {
            curve.points = spline.controls;
        } else {
            curve.points = ThroughPoints(spline.fits);
        }
        if (curve.points.size() >= 2) {
            AddAnnotation(std::move(curve));
        }
    }

    // A smooth curve through fit points (Catmull-Rom), each stretch in eight.
    static Polyline ThroughPoints(const Polyline& fits) {
        // Two points give a straight line, which needs no smoothing.
        if (fits.size() < 3) {
            return fits;
        }
        Polyline curve{fits.front()};
        for (std::size_t i = 0; i + 1 < fits.size(); ++i) {
            // The first and last points stand in for the neighbours they lack. At t = 1 the
            // formula comes out as p2 exactly, so the curve goes through the fit points; three of
            // them give 1 + 2 * 8 = 17 points.
            const Point p0 = fits[i == 0 ? 0 : i - 1], p1 = fits[i], p2 = fits[i + 1];
            const Point p3 = fits[std::min(i + 2, fits.size() - 1)];
            constexpr int kSteps = 8;
            for (int k = 1; k <= kSteps; ++k) {
                const double t = static_cast<double>(k) / kSteps, t2 = t * t, t3 = t2 * t;
                const auto at = [&](double a, double b, double c, double d) {
                    return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                                  (3 * b - a - 3 * c + d) * t3);
                };
                curve.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
            }
        }
        return curve;
    }

    void FinishHatch() {
        std::vector<Polyline> loops = std::move(*m_hatch);
        m_hatch.reset();
        for (Polyline& loop : loops) {
            // Where one edge ends and the next begins the same point comes twice, so equal
            // neighbours are dropped first. A loop left with fewer than three points encloses
            // nothing; the others become a filled polygon each.
            loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
            if (loop.size() >= 3) {
                StyledAnnotation filled = m_hatchStyle;
                filled.points = std::move(loop);
                filled.fill = Fill::Outline;
                AddAnnotation(std::move(filled));
            }
        }
    }

    // Numbers the path entities of ENTITIES as they come; `m_ordinal` is the current one's.
    void Count() {
        // The joins and handles given to the collector are keyed by these numbers, so each path
        // entity has to take one, even a mesh that is then refused. Leaving one out would shift
        // the names of those that follow.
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
        // From ordinal to place in m_top.shapes. A mesh or a polyline without vertices has a
        // number but no shape, which is why the lookups below may find nothing and pass on.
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
                // between[k] bridges the way to rest[k]. With rest {5, 9} and between {{p}, {q}}
                // the first shape ends up with its own points, p, those of 5, q and those of 9.
                if (k < join.between.size()) {
                    points.insert(points.end(), join.between[k].begin(), join.between[k].end());
                }
                const Polyline& more = m_top.shapes[next->second].points;
                points.insert(points.end(), more.begin(), more.end());
                joined[next->second] = true;
            }
        }
        // Joined shapes are taken out only after the last join, as removing them earlier would
        // shift the places held in `at`.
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
        // A quarter circle with circleSides at 64 gets 16 sides and so 17 points, both ends
        // included.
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

    // Reads layer and direction from the entity at hand. Finish has to use the other overload with
    // stored values, because by then the attributes may be those of the next entity.
    void AddOcs(Polyline points) { AddOcs(std::move(points), Layer(), Below(), m_ordinal); }

    void AddOcs(Polyline points, std::string layer, bool below, DxfOrdinal ordinal) {
        if (below) {
            for (Point& point : points) {
                point.x = -point.x;
            }
        }
        m_current->shapes.push_back(Shape{std::move(layer), std::move(points), ordinal});
    }

    // The arc or circle the shape just added is, in the drawing's plane.
    void AddRound(AnnotationKind kind, Point centre, double radius, double start, double end) {
        // Without a round form the shape is placed by its points, whatever its layer.
        if (radius <= 0.0) {
            return;
        }
        StyledAnnotation round = Styled(kind);
        round.at = centre;
        round.radius = radius;
        if (kind == AnnotationKind::Arc) {
            round.start = start;
            round.end = end;
        }
        // Seen from below, x runs the other way: the arc runs back from pi - end to pi - start.
        if (Below()) {
            // An arc from 0 to a quarter turn around x = 5 becomes one from a quarter to a half
            // turn around x = -5, still counter-clockwise.
            round.at.x = -centre.x;
            if (kind == AnnotationKind::Arc) {
                round.start = std::numbers::pi - end;
                round.end = std::numbers::pi - start;
            }
        }
        Shape& shape = m_current->shapes.back();
        shape.round = std::move(round);
        // Keeps the drawing order: with two annotations read so far, the arc is drawn after these
        // two and before the third.
        shape.annotationsBefore = m_current->annotations.size();
    }

    void Add(Polyline points) {
        m_current->shapes.push_back(Shape{Layer(), std::move(points), m_ordinal});
    }

    void Finish() {
        // Does nothing when nothing is open, so it may be called at any time.
        if (m_spline) {
            FinishSpline();
        }
        if (m_hatch) {
            FinishHatch();
        }
        if (!m_polyline) {
            return;
        }
        std::vector<Vertex> vertices = std::move(*m_polyline);
        m_polyline.reset();
        if (vertices.empty()) {
            return;
        }
        if (m_closed) {
            // The closing vertex repeats the first one without its bulge; the stretch that leads
            // to it takes its bulge from the last real vertex.
            vertices.push_back(Vertex{vertices.front().at, 0.0});
        }
        Polyline points{vertices.front().at};
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            Bulge(vertices[i - 1], vertices[i].at, points);
        }
        // A single vertex is doubled, so that the shape still has two ends.
        if (points.size() == 1) {
            points.push_back(points.front());
        }
        // The ordinal stored with the polyline goes along, so that its handle and joins still find
        // it.
        AddOcs(std::move(points), m_polylineLayer, m_polylineBelow, m_polylineOrdinal);
    }

    // The stretch from `from` to `to`: straight, or an arc whose bulge is the tangent of
    // a quarter of its angle.
    void Bulge(const Vertex& from, const Point& to, Polyline& points) const {
        if (from.bulge == 0.0) {
            points.push_back(to);
            return;
        }
        // A bulge of 1 is 4 * atan(1), half a turn. Over a chord of 2 this gives radius 1 and a
        // centre at distance 0, in the middle of the chord.
        const double sweep = 4 * std::atan(from.bulge);
        const double chord = std::hypot(to.x - from.at.x, to.y - from.at.y);
        // Equal ends give no direction to bend towards, and the divisions by the chord below would
        // fail.
        if (chord == 0.0) {
            points.push_back(to);
            return;
        }
        const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
        // The centre lies to the left of the chord for a counter-clockwise arc.
        const double mx = (from.at.x + to.x) / 2, my = (from.at.y + to.y) / 2;
        // Negative for more than half a turn, which puts the centre on the other side of the chord
        // as it should be for such an arc.
        const double toCentre = radius * std::cos(std::abs(sweep) / 2);
        const double side = sweep > 0 ? 1.0 : -1.0;
        const double ux = -(to.y - from.at.y) / chord * side,
                     uy = (to.x - from.at.x) / chord * side;
        const double cx = mx + ux * toCentre, cy = my + uy * toCentre;
        const double start = std::atan2(from.at.y - cy, from.at.x - cx);
        Polyline arc = Round(cx, cy, radius, start, sweep);
        // The computed end is replaced by the exact vertex, so that rounding leaves no break
        // before the next stretch. The first point is left out below, as `points` already ends
        // with it.
        arc.back() = to;
        points.insert(points.end(), arc.begin() + 1, arc.end());
    }

    void Skip(const std::string& kind) {
        // An entity still open is closed first, before the one now skipped is counted.
        Finish();
        ++m_skipped[kind];
    }

    Unit FileUnit() const {
        // Codes of $INSUNITS: 1 inch, 2 foot, 4 millimetre, 5 centimetre, 6 metre.
        const std::map<int, const char*> units = {
            {1, "in"}, {2, "ft"}, {4, "mm"}, {5, "cm"}, {6, "m"}};
        // 0 is also the value when the header says nothing; only then does the unit from the
        // options count. A header that names a unit goes before them.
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
        // DxfUnit knows the five names of the table above, so the result holds a value; a name
        // added there has to be added to DxfUnit too.
        return *DxfUnit(found->second);
    }

    [[noreturn]] void RefuseSelfInsert(const Insert& insert) const {
        throw ConvertError(m_file + ": block \"" + insert.block + "\" inserts itself");
    }

    // What placing `block` makes, each block counted once.
    PlacedCount PlacedBy(const Block& block, int depth) {
        // Remembered by block: with blocks that each insert the next one twice, counting afresh
        // would double the work at each level. A block is entered only when its count is complete,
        // so one that inserts itself is not found here and runs into the depth limit.
        if (const auto known = m_placed.find(&block); known != m_placed.end()) {
            return known->second;
        }
        PlacedCount count;
        for (const Shape& shape : block.shapes) {
            count.points += static_cast<double>(shape.points.size());
        }
        for (const Insert& insert : block.inserts) {
            const auto found = m_blocks.find(insert.block);
            // Passed over here, as PlaceInsert raises the error that names the block.
            if (found == m_blocks.end()) {
                continue;
            }
            if (depth >= kMaxNesting) {
                RefuseSelfInsert(insert);
            }
            // A column or row count of 0 or less means one copy, here as in PlaceInsert; the two
            // have to agree or the budget would be checked against the wrong number.
            const double copies = static_cast<double>(std::max(1, insert.data.cols)) *
                                  static_cast<double>(std::max(1, insert.data.rows));
            const PlacedCount inner = PlacedBy(found->second, depth + 1);
            // For a 3 by 2 array of a block with 10 points that inserts another of 4 points once,
            // `inner` is 14 points and 1 copy. That adds 6 * 14 = 84 points and 6 * (1 + 1) = 12
            // copies.
            count.points += copies * inner.points;
            count.copies += copies * (1.0 + inner.copies);
        }
        m_placed.emplace(&block, count);
        return count;
    }

    void Place(const Block& block, const Affine& transform, const std::string& insertLayer,
               const std::string& outerBlock, int depth, ImportedObjects& objects) {
        // Arcs and circles that are no objects, placed among the annotations in file order.
        std::vector<std::pair<std::size_t, const StyledAnnotation*>> rounds;
        for (const Shape& shape : block.shapes) {
            // Layer 0 in a block takes the insert's layer.
            const std::string& layer =
                shape.layer == "0" && !insertLayer.empty() ? insertLayer : shape.layer;
            // The connector patterns are tried first, so a layer that fits both lists holds
            // connectors.
            const ObjectKind kind = Matches(m_options.connectorLayers, layer)
                                        ? ObjectKind::Connector
                                    : Matches(m_options.lineLayers, layer) ? ObjectKind::Line
                                                                           : ObjectKind::Other;
            // Kept as a true arc or circle for the annotations instead of becoming an object made
            // of its points.
            if (kind == ObjectKind::Other && shape.round) {
                rounds.emplace_back(shape.annotationsBefore, &*shape.round);
                continue;
            }
            Polyline points;
            for (const Point& point : shape.points) {
                const Point placed = transform(point);
                points.push_back(Point{m_unit.ToMetres(placed.x), m_unit.ToMetres(placed.y)});
            }
            const std::string id = AddObject(objects, kind, points, layer, shape.ordinal);
            if (id.empty()) {
                continue;
            }
            // A shape of the sheet is found again by its ordinal. A connector in a block has none,
            // so it is listed with the outermost block: one in B, inserted by A on the sheet, is
            // listed under A.
            if (shape.ordinal != kInBlock) {
                m_idsOf.emplace(shape.ordinal, id);
            } else if (kind == ObjectKind::Connector) {
                m_inBlocks.emplace(id, outerBlock);
            }
        }
        auto round = rounds.begin();
        // Runs one step beyond the last annotation, to let out the rounds that follow it. With two
        // annotations and rounds at 0 and 2 the order is round, first, second, round.
        for (std::size_t k = 0; k <= block.annotations.size(); ++k) {
            for (; round != rounds.end() && round->first <= k; ++round) {
                AddPlaced(*round->second, transform, insertLayer);
            }
            if (k < block.annotations.size()) {
                AddPlaced(block.annotations[k], transform, insertLayer);
            }
        }
        // Inserts come after the block's own content and hand on the name of the outermost block;
        // on the sheet that name is still empty and the insert's own block becomes it.
        for (const Insert& insert : block.inserts) {
            PlaceInsert(insert, transform, insertLayer,
                        outerBlock.empty() ? insert.block : outerBlock, depth, objects);
        }
    }

    // Under the name its handle gives it where it has one that no other object took.
    std::string AddObject(ImportedObjects& objects, ObjectKind kind, const Polyline& points,
                          const std::string& layer, DxfOrdinal ordinal) {
        const auto handle = ordinal == kInBlock ? m_handles.end() : m_handles.find(ordinal);
        if (handle == m_handles.end()) {
            return objects.Add(kind, points, layer);
        }
        // Indexed by the value of ObjectKind, so the order here has to follow that enum, and a
        // kind added there needs a prefix.
        constexpr const char* kPrefix[] = {"W-", "L-", "G-"};
        const std::string own = kPrefix[static_cast<std::size_t>(kind)] + handle->second;
        // A name can be given once; a second shape with the same kind and handle gets a numbered
        // one instead.
        if (!m_named.insert(own).second) {
            return objects.Add(kind, points, layer);
        }
        return objects.AddInPlaceOfNumber(kind, points, own, layer);
    }

    void AddPlaced(const StyledAnnotation& annotation, const Affine& transform,
                   const std::string& insertLayer) {
        Annotation placed = Placed(annotation, transform, m_options.circleSides);
        // Layer 0 gives way to the insert's layer, and only a colour taken from the layer changes
        // with it; a colour of the annotation's own stays.
        if (placed.layer == "0" && !insertLayer.empty()) {
            placed.layer = insertLayer;
            if (annotation.byLayer) {
                placed.colour = LayerColour(insertLayer);
            }
        }
        // Placed works in the file's units, so lengths are converted after it and only once.
        ForEachLength(placed, [this](double& value) { value = m_unit.ToMetres(value); });
        m_annotations.push_back(std::move(placed));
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
        // An insert on layer 0 inside a block passes on the layer of the insert around it, so the
        // layer carries through several levels.
        const std::string layer =
            insert.layer == "0" && !insertLayer.empty() ? insertLayer : insert.layer;
        const int columns = std::max(1, data.cols), rows = std::max(1, data.rows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Move the base point to the origin, scale, turn, then move into place;
                // array copies step along the insert's turned axes.
                const double ox = column * data.colSp, oy = row * data.rowSp;
                // With an angle of 90 degrees and a column step of 10, the second column has ox =
                // 10 and lands 10 above the insertion point, not beside it.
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
    const std::map<DxfOrdinal, std::string>& m_handles;
    // Names already made from handles, by which AddObject tells a second use.
    std::set<std::string> m_named;
    Block m_top;
    // The block that callbacks add to, the sheet outside any block. It points into the collector
    // itself, so a copy of the collector would still write into the one it was copied from.
    Block* m_current = &m_top;
    std::map<std::string, Block> m_blocks;
    // Has a value only between addPolyline and the next Finish, and so tells addVertex whether
    // there is anything to add to.
    std::optional<std::vector<Vertex>> m_polyline;
    bool m_closed = false;
    std::string m_polylineLayer;
    bool m_polylineBelow = false;
    DxfOrdinal m_polylineOrdinal = kInBlock;
    DxfOrdinal m_ordinal = kInBlock;
    DxfOrdinal m_nextOrdinal = 0;
    // Names given to the sheet's shapes, by ordinal; m_inBlocks below holds connectors from
    // blocks, by name, with the outermost block.
    std::map<DxfOrdinal, std::string> m_idsOf;
    std::map<std::string, std::string> m_inBlocks;
    int m_insunits = 0;
    // How often each kind was left out; Result turns an entry into a line such as "3 POINT".
    std::map<std::string, int> m_skipped;
    Unit m_unit;
    std::map<const Block*, PlacedCount> m_placed;
    std::map<std::string, std::optional<Colour>> m_layerColours;
    std::vector<Annotation> m_annotations;
    // MTEXT's text beyond its first 250 characters comes ahead of it in chunks.
    std::string m_mtext;
    struct Spline {
        unsigned int degree = 3;
        std::vector<Point> controls;
        std::vector<double> knots;
        std::vector<Point> fits;
        StyledAnnotation curve;
    };
    std::optional<Spline> m_spline;
    // A solid hatch's loops as their edges come.
    std::optional<std::vector<Polyline>> m_hatch;
    StyledAnnotation m_hatchStyle;
};

Annotation Placed(Annotation annotation, const Affine& transform, int circleSides) {
    // Worked out first, as `at` is cleared below when an arc or circle turns into points.
    const Point origin = transform(annotation.at);
    const Point xAxis{transform.a, transform.d};
    const Point yAxis{transform.b, transform.e};
    const double xScale = std::hypot(xAxis.x, xAxis.y);
    const double yScale = std::hypot(yAxis.x, yAxis.y);
    // The sign of the determinant: scales of -1 and 1 give -1, a mirror image. An arc's angles run
    // counter-clockwise and could not tell that, so it goes on as points.
    const bool mirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0.0;
    const double turn = std::atan2(xAxis.y, xAxis.x);
    // Axes (0, 2) and (-2, 0) both have length 2 and determinant 4, so a circle stays one, with
    // twice the radius and a quarter turn.
    const bool round = std::abs(xScale - yScale) <= 1e-9 * xScale && !mirrored;
    if ((annotation.kind == AnnotationKind::Arc || annotation.kind == AnnotationKind::Circle) &&
        !round) {
        const double sweep =
            annotation.kind == AnnotationKind::Circle
                ? 2 * std::numbers::pi
                : std::fmod(annotation.end - annotation.start + 4 * std::numbers::pi,
                            2 * std::numbers::pi);
        // The points are taken in the block's own frame; the loop below moves them like those of
        // any polyline.
        const int sides = std::max(4, circleSides);
        for (int i = 0; i <= sides; ++i) {
            const double t = annotation.start + sweep * i / sides;
            annotation.points.push_back({annotation.at.x + annotation.radius * std::cos(t),
                                         annotation.at.y + annotation.radius * std::sin(t)});
        }
        annotation.kind = annotation.kind == AnnotationKind::Circle ? AnnotationKind::Polygon
                                                                    : AnnotationKind::Polyline;
        annotation.at = {};
        // Cleared because points now carry the shape; the scaling below then works on zeros.
        annotation.radius = annotation.start = annotation.end = 0.0;
    }
    for (Point& point : annotation.points) {
        point = transform(point);
    }
    if (annotation.kind != AnnotationKind::Polygon && annotation.kind != AnnotationKind::Polyline) {
        annotation.at = origin;
    }
    // Text height follows the y axis of the placement. The radius may follow either, as a circle
    // that is still round here has equal scales.
    annotation.height *= yScale;
    annotation.radius *= xScale;
    if (annotation.kind == AnnotationKind::Text) {
        annotation.angle += turn;
    } else if (annotation.kind == AnnotationKind::Arc) {
        annotation.start += turn;
        annotation.end += turn;
    }
    return annotation;
}

}  // namespace

std::optional<Unit> DxfUnit(const std::string& units) {
    // Each pair is a ratio to the metre: 1 / 1000 for a millimetre, 0.0254 / 1 for an inch. The
    // default Unit is the metre itself.
    const std::map<std::string, Unit> known = {{"mm", {1.0, 1000.0}},
                                               {"cm", {1.0, 100.0}},
                                               {"m", {}},
                                               {"in", {0.0254, 1.0}},
                                               {"ft", {0.3048, 1.0}}};
    const auto found = known.find(units);
    return found == known.end() ? std::nullopt : std::optional<Unit>(found->second);
}

DxfImport ReadDxf(const std::string& text, const std::string& file, const DxfImportOptions& options,
                  const std::vector<DxfJoin>& joins,
                  const std::map<DxfOrdinal, std::string>& handles) {
    std::istringstream stream(text);
    Collector collector(file, options, joins, handles);
    DL_Dxf reader;
    // Drives the callbacks of the collector over the whole text. Result may be called only after
    // this, when the blocks that inserts name have been read.
    if (!reader.in(stream, &collector)) {
        throw ConvertError(file + ": cannot be read as a DXF");
    }
    return collector.Result();
}

}  // namespace morvane::host
