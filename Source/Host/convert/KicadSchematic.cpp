#include "Host/convert/KicadSchematic.h"

#include <cmath>
#include <map>
#include <numbers>

#include "Host/convert/ConvertError.h"
#include "Host/convert/ImportBudget.h"
#include "Host/convert/ImportedObjects.h"
#include "Host/convert/SExpression.h"
#include "Host/convert/WireChains.h"

namespace morvane::host {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;
// KiCad keeps schematic coordinates on a grid of 0.1 micrometre.
constexpr double kGridPerMillimetre = 1e4;
constexpr int kCircleSides = 24;
constexpr int kArcSegments = 12;

// Millimetres, y up; snapped to KiCad's grid so that a point reached by adding a
// symbol's offsets equals the same point read from the file.
Point Snapped(double x, double y) {
    return Point{std::round(x * kGridPerMillimetre) / kGridPerMillimetre,
                 std::round(y * kGridPerMillimetre) / kGridPerMillimetre};
}

// Where a symbol's own coordinates (y up) land on the sheet: rotated, then mirrored,
// then moved to the symbol's place.
class Placement {
  public:
    Placement() = default;
    Placement(Point at, double degrees, bool mirrorX, bool mirrorY)
        : m_at(at), m_mirrorX(mirrorX), m_mirrorY(mirrorY) {
        const long quarter = std::lround(degrees / 90.0);
        if (std::abs(degrees - 90.0 * static_cast<double>(quarter)) < 1e-9) {
            // Exact for the usual quarter turns.
            constexpr int kCos[] = {1, 0, -1, 0};
            const int turn = static_cast<int>(((quarter % 4) + 4) % 4);
            m_cos = kCos[turn];
            m_sin = kCos[(turn + 3) % 4];
        } else {
            m_cos = std::cos(degrees * std::numbers::pi / 180.0);
            m_sin = std::sin(degrees * std::numbers::pi / 180.0);
        }
    }

    Point operator()(double x, double y) const {
        double px = x * m_cos - y * m_sin;
        double py = x * m_sin + y * m_cos;
        if (m_mirrorX) {
            py = -py;
        }
        if (m_mirrorY) {
            px = -px;
        }
        return Snapped(m_at.x + px, m_at.y + py);
    }

  private:
    Point m_at;
    double m_cos = 1.0;
    double m_sin = 0.0;
    bool m_mirrorX = false;
    bool m_mirrorY = false;
};

class SchematicReader {
  public:
    SchematicReader(const SExpression& root, const std::string& file) : m_file(file) {
        if (const SExpression* library = root.Child("lib_symbols")) {
            for (const SExpression* symbol : library->Children("symbol")) {
                m_library.emplace(Text(*symbol, 1), symbol);
            }
        }
        ReadWires(root);
        for (const SExpression* bus : root.Children("bus")) {
            m_lines.push_back({Points(*bus, Placement()), bus->line});
        }
        for (const SExpression* line : root.Children("polyline")) {
            m_lines.push_back({Points(*line, Placement()), line->line});
        }
        for (const SExpression* entry : root.Children("bus_entry")) {
            const Point from = Sheet(*Required(*entry, "at"), 1);
            const SExpression& size = *Required(*entry, "size");
            const Point to =
                Snapped(from.x + size.Number(1, m_file), from.y - size.Number(2, m_file));
            m_lines.push_back({{from, to}, entry->line});
            m_stops.insert(m_stops.end(), {from, to});
        }
        for (const SExpression* junction : root.Children("junction")) {
            m_stops.push_back(Sheet(*Required(*junction, "at"), 1));
        }
        for (const SExpression* sheet : root.Children("sheet")) {
            ReadSheet(*sheet);
        }
        const std::vector<const SExpression*> symbols = root.Children("symbol");
        CheckSymbolsBudget(symbols);
        for (const SExpression* symbol : symbols) {
            ReadSymbol(*symbol);
        }
    }

    Drawing Result() const {
        Drawing drawing;
        drawing.units = "m";
        ImportedObjects objects(m_file);
        for (const Polyline& chain : ChainWires(m_wires, m_stops)) {
            objects.Add(ObjectKind::Connector, Metres(chain), "");
        }
        for (const Shape& line : m_lines) {
            objects.Add(ObjectKind::Line, Metres(line.points), "", line.line);
        }
        for (const Shape& shape : m_others) {
            objects.Add(ObjectKind::Other, Metres(shape.points), "", shape.line);
        }
        drawing.objects = objects.Take();
        return drawing;
    }

  private:
    // A line or other object, and the line of the file it is read from.
    struct Shape {
        Polyline points;
        int line = 0;
    };

    static Polyline Metres(const Polyline& millimetres) {
        Polyline points;
        for (const Point& point : millimetres) {
            points.push_back(Point{point.x / kMillimetresPerMetre, point.y / kMillimetresPerMetre});
        }
        return points;
    }

    [[noreturn]] void Fail(const SExpression& node, const std::string& problem) const {
        throw ConvertError(m_file + ":" + std::to_string(node.line) + ": (" + node.Head() + ") " +
                           problem);
    }

    const SExpression* Required(const SExpression& node, std::string_view name) const {
        const SExpression* child = node.Child(name);
        if (child == nullptr) {
            Fail(node, "lacks (" + std::string(name) + ")");
        }
        return child;
    }

    std::string Text(const SExpression& node, std::size_t index) const {
        if (index >= node.list.size() || node.list[index].isList) {
            Fail(node, "lacks its name");
        }
        return node.list[index].atom;
    }

    // A sheet position (y down) as millimetres y up.
    Point Sheet(const SExpression& node, std::size_t index) const {
        return Snapped(node.Number(index, m_file), -node.Number(index + 1, m_file));
    }

    // The (pts (xy x y) ...) of a node; sheet coordinates with no placement, a symbol's own
    // (already y up) with one.
    Polyline Points(const SExpression& node, const Placement& placement,
                    bool placed = false) const {
        const SExpression* points = Required(node, "pts");
        Polyline line;
        for (const SExpression* xy : points->Children("xy")) {
            line.push_back(placed ? placement(xy->Number(1, m_file), xy->Number(2, m_file))
                                  : Sheet(*xy, 1));
        }
        if (line.size() < 2) {
            Fail(node, "has fewer than two points");
        }
        return line;
    }

    void ReadWires(const SExpression& root) {
        for (const SExpression* wire : root.Children("wire")) {
            const Polyline points = Points(*wire, Placement());
            for (std::size_t i = 1; i < points.size(); ++i) {
                m_wires.push_back(WireSegment{points[i - 1], points[i]});
            }
        }
    }

    void ReadSheet(const SExpression& sheet) {
        const Point at = Sheet(*Required(sheet, "at"), 1);
        const SExpression& size = *Required(sheet, "size");
        const Point far = Snapped(at.x + size.Number(1, m_file), at.y - size.Number(2, m_file));
        m_others.push_back({{at, {far.x, at.y}, far, {at.x, far.y}, at}, sheet.line});
        for (const SExpression* pin : sheet.Children("pin")) {
            m_stops.push_back(Sheet(*Required(*pin, "at"), 1));
        }
    }

    // The parts of its library body that a placed symbol draws.
    std::vector<const SExpression*> PartsOf(const SExpression& symbol) const {
        const SExpression* id = Required(symbol, "lib_id");
        const auto body = m_library.find(Text(*id, 1));
        if (body == m_library.end()) {
            Fail(symbol, "names \"" + Text(*id, 1) + "\", which lib_symbols lacks");
        }
        const SExpression* unit = symbol.Child("unit");
        const SExpression* style = symbol.Child("convert");
        const long unitNumber = unit != nullptr ? std::lround(unit->Number(1, m_file)) : 1;
        const long styleNumber = style != nullptr ? std::lround(style->Number(1, m_file)) : 1;
        std::vector<const SExpression*> parts;
        for (const SExpression* part : body->second->Children("symbol")) {
            if (PartOf(Text(*part, 1), unitNumber, styleNumber)) {
                parts.push_back(part);
            }
        }
        return parts;
    }

    // How many points the shapes of a part make, as ReadBody makes them.
    static double PointsOf(const SExpression& part) {
        double points = 0;
        for (const SExpression& shape : part.list) {
            const std::string& kind = shape.Head();
            if (kind == "rectangle") {
                points += 5;
            } else if (kind == "polyline") {
                const SExpression* pts = shape.Child("pts");
                points += pts != nullptr ? static_cast<double>(pts->Children("xy").size()) : 0.0;
            } else if (kind == "circle") {
                points += kCircleSides + 1;
            } else if (kind == "arc") {
                points += kArcSegments + 1;
            } else if (kind == "pin") {
                points += 2;
            }
        }
        return points;
    }

    // Symbols of thousands of shapes placed thousands of times are refused before any is
    // drawn.
    void CheckSymbolsBudget(const std::vector<const SExpression*>& symbols) const {
        std::map<const SExpression*, double> ofPart;
        double points = 0;
        for (const SExpression* symbol : symbols) {
            for (const SExpression* part : PartsOf(*symbol)) {
                auto known = ofPart.find(part);
                if (known == ofPart.end()) {
                    known = ofPart.emplace(part, PointsOf(*part)).first;
                }
                points += known->second;
            }
        }
        CheckImportBudget(m_file, points, static_cast<double>(symbols.size()));
    }

    void ReadSymbol(const SExpression& symbol) {
        const SExpression& at = *Required(symbol, "at");
        const SExpression* mirror = symbol.Child("mirror");
        const Placement placement(Sheet(at, 1), at.list.size() > 3 ? at.Number(3, m_file) : 0.0,
                                  mirror != nullptr && mirror->HasWord("x"),
                                  mirror != nullptr && mirror->HasWord("y"));
        for (const SExpression* part : PartsOf(symbol)) {
            ReadBody(*part, placement);
        }
    }

    // A body's parts are named NAME_UNIT_STYLE; unit and style 0 belong to every one.
    static bool PartOf(const std::string& name, long unit, long style) {
        const auto last = name.rfind('_');
        const auto before =
            last == std::string::npos || last == 0 ? std::string::npos : name.rfind('_', last - 1);
        if (before == std::string::npos) {
            return true;
        }
        const long partUnit = std::atol(name.c_str() + before + 1);
        const long partStyle = std::atol(name.c_str() + last + 1);
        return (partUnit == 0 || partUnit == unit) && (partStyle == 0 || partStyle == style);
    }

    void ReadBody(const SExpression& part, const Placement& placement) {
        for (const SExpression& shape : part.list) {
            const std::string& kind = shape.Head();
            if (kind == "rectangle") {
                const SExpression& start = *Required(shape, "start");
                const SExpression& end = *Required(shape, "end");
                const double x0 = start.Number(1, m_file), y0 = start.Number(2, m_file);
                const double x1 = end.Number(1, m_file), y1 = end.Number(2, m_file);
                m_others.push_back({{placement(x0, y0), placement(x1, y0), placement(x1, y1),
                                     placement(x0, y1), placement(x0, y0)},
                                    shape.line});
            } else if (kind == "polyline") {
                m_others.push_back({Points(shape, placement, true), shape.line});
            } else if (kind == "circle") {
                const SExpression& centre = *Required(shape, "center");
                const double radius = Required(shape, "radius")->Number(1, m_file);
                Polyline ring;
                for (int i = 0; i <= kCircleSides; ++i) {
                    const double angle = 2 * std::numbers::pi * (i % kCircleSides) / kCircleSides;
                    ring.push_back(placement(centre.Number(1, m_file) + radius * std::cos(angle),
                                             centre.Number(2, m_file) + radius * std::sin(angle)));
                }
                m_others.push_back({ring, shape.line});
            } else if (kind == "arc") {
                m_others.push_back({Arc(shape, placement), shape.line});
            } else if (kind == "pin") {
                ReadPin(shape, placement);
            }
        }
    }

    // Twelve segments from start through mid to end.
    Polyline Arc(const SExpression& arc, const Placement& placement) const {
        const SExpression& s = *Required(arc, "start");
        const SExpression& m = *Required(arc, "mid");
        const SExpression& e = *Required(arc, "end");
        const double ax = s.Number(1, m_file), ay = s.Number(2, m_file);
        const double bx = m.Number(1, m_file), by = m.Number(2, m_file);
        const double cx = e.Number(1, m_file), cy = e.Number(2, m_file);
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        if (std::abs(d) < 1e-12) {
            return {placement(ax, ay), placement(cx, cy)};
        }
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
        const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
        const double radius = std::hypot(ax - ux, ay - uy);
        const double start = std::atan2(ay - uy, ax - ux);
        const auto turn = [&](double x, double y) {
            const double angle = std::atan2(y - uy, x - ux) - start;
            return angle < 0 ? angle + 2 * std::numbers::pi : angle;
        };
        double sweep = turn(cx, cy);
        // Counter-clockwise reaches the end before the middle: the arc goes the other way.
        if (turn(bx, by) > sweep) {
            sweep -= 2 * std::numbers::pi;
        }
        Polyline line{placement(ax, ay)};
        for (int i = 1; i < kArcSegments; ++i) {
            const double angle = start + sweep * i / kArcSegments;
            line.push_back(placement(ux + radius * std::cos(angle), uy + radius * std::sin(angle)));
        }
        line.push_back(placement(cx, cy));
        return line;
    }

    // A pin connects at its (at); its line runs `length` from there toward the body.
    void ReadPin(const SExpression& pin, const Placement& placement) {
        const SExpression& at = *Required(pin, "at");
        const double x = at.Number(1, m_file), y = at.Number(2, m_file);
        const double degrees = at.list.size() > 3 ? at.Number(3, m_file) : 0.0;
        const SExpression* length = pin.Child("length");
        const double reach = length != nullptr ? length->Number(1, m_file) : 0.0;
        const Point end = placement(x, y);
        m_stops.push_back(end);
        if (!pin.HasWord("hide") && reach > 0.0) {
            const Placement direction(Point{}, degrees, false, false);
            const Point step = direction(reach, 0.0);
            m_others.push_back({{end, placement(x + step.x, y + step.y)}, pin.line});
        }
    }

    const std::string& m_file;
    std::map<std::string, const SExpression*> m_library;
    std::vector<WireSegment> m_wires;
    std::vector<Point> m_stops;
    std::vector<Shape> m_lines;
    std::vector<Shape> m_others;
};

}  // namespace

Drawing ReadKicadSchematic(std::string_view text, const std::string& file) {
    const SExpression root = ParseSExpression(text, file);
    if (root.Head() != "kicad_sch") {
        throw ConvertError(file + ": expected a KiCad schematic (kicad_sch), found (" +
                           root.Head() + ")");
    }
    Drawing drawing = SchematicReader(root, file).Result();
    if (drawing.objects.empty()) {
        throw ConvertError(file + ": the KiCad schematic holds nothing to draw");
    }
    return drawing;
}

}  // namespace morvane::host
