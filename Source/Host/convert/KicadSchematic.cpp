/*
 * Turns the text of a KiCad schematic into a Drawing in metres. The text is parsed into a tree;
 * one reader walks it in its constructor, collecting wires, lines, outlines and annotations in
 * millimetres with y up, and its Result then chains the wires, settles the ids and scales the
 * lengths. The reader keeps pointers into the tree and a reference to the file name, so both must
 * outlive it. Library symbols are indexed first because placed symbols look up their parts there.
 */
#include "Host/convert/KicadSchematic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>

#include "Host/convert/ConvertError.h"
#include "Host/convert/ImportBudget.h"
#include "Host/convert/ImportedObjects.h"
#include "Host/convert/KicadLabels.h"
#include "Host/convert/KicadText.h"
#include "Host/convert/SExpression.h"
#include "Host/convert/WireChains.h"

namespace morvane::host {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;
// KiCad keeps schematic coordinates on a grid of 0.1 micrometre.
constexpr double kGridPerMillimetre = 1e4;
// A circle becomes 25 points, the last equal to the first, and an arc 13. PointsOf counts both
// with these constants, so raising them also uses up the import budget sooner.
constexpr int kCircleSides = 24;
constexpr int kArcSegments = 12;
constexpr double kDegrees = std::numbers::pi / 180.0;
// KiCad's own defaults, in millimetres.
constexpr double kPinNameOffset = 0.508;
constexpr double kPinTextGap = 0.2;
// A local label stands this share of its size above its wire.
constexpr double kLabelLift = 0.15;

// Paper sizes KiCad names, in millimetres, landscape.
struct Paper {
    std::string_view name;
    double width;
    double height;
};
constexpr Paper kPapers[] = {
    {"A5", 210, 148},          {"A4", 297, 210},           {"A3", 420, 297},
    {"A2", 594, 420},          {"A1", 841, 594},           {"A0", 1189, 841},
    {"A", 279.4, 215.9},       {"B", 431.8, 279.4},        {"C", 558.8, 431.8},
    {"D", 863.6, 558.8},       {"E", 1117.6, 863.6},       {"USLetter", 279.4, 215.9},
    {"USLegal", 355.6, 215.9}, {"USLedger", 431.8, 279.4},
};

// What a file's (uuid ...) of a node says, or nothing.
std::string UuidOf(const SExpression& node) {
    // In (uuid X) entry 0 is the head and entry 1 the value. A missing or nested value gives an
    // empty string, which the callers take to mean that the node has no id of its own.
    const SExpression* uuid = node.Child("uuid");
    return uuid != nullptr && uuid->list.size() > 1 && !uuid->list[1].isList ? uuid->list[1].atom
                                                                             : std::string();
}

// A word that KiCad 6 writes bare, as hide in (effects ... hide), and KiCad 8 as (hide yes).
bool Flagged(const SExpression& node, std::string_view word) {
    if (node.HasWord(word)) {
        return true;
    }
    const SExpression* flag = node.Child(word);
    // (hide) with no value counts as set, as does a value other than no; without the node the word
    // is unset.
    return flag != nullptr && (flag->list.size() < 2 || flag->list[1].atom != "no");
}

// KiCad's text markup for overbars and sub- and superscripts, left as plain text.
std::string Plain(const std::string& text) {
    // An opening ~{, _{ or ^{ is dropped and counted, and a closing brace is dropped while one is
    // open. So ~{RESET} comes out as RESET, while A{1} keeps its braces because nothing was
    // opened.
    std::string plain;
    int open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] == '~' || text[i] == '_' || text[i] == '^') && i + 1 < text.size() &&
            text[i + 1] == '{') {
            ++open;
            ++i;
        } else if (text[i] == '}' && open > 0) {
            --open;
        } else if (!(text[i] == '~' && text.size() == 1)) {
            // A text of ~ alone does not get here and so comes out empty, which makes ReadFields
            // and ReadPin skip it. In a longer text a ~ that opens no brace is kept.
            plain += text[i];
        }
    }
    return plain;
}

// Millimetres, y up; snapped to KiCad's grid so that a point reached by adding a
// symbol's offsets equals the same point read from the file.
Point Snapped(double x, double y) {
    // Both 0.3 and 0.1 + 0.2 become 3000 / 10000 and so the same double. SegmentKey depends on
    // this, as its keys are compared without a tolerance.
    return Point{std::round(x * kGridPerMillimetre) / kGridPerMillimetre,
                 std::round(y * kGridPerMillimetre) / kGridPerMillimetre};
}

// Where a symbol's own coordinates (y up) land on the sheet: rotated, then mirrored,
// then moved to the symbol's place.
class Placement {
  public:
    // Passed to Points for sheet coordinates, where it goes unused because `placed` is false.
    Placement() = default;
    Placement(Point at, double degrees, bool mirrorX, bool mirrorY)
        : m_at(at), m_mirrorX(mirrorX), m_mirrorY(mirrorY) {
        // Angles within 1e-9 of a multiple of 90 take their cosine and sine from a table, since
        // std::cos of half pi is not exactly 0.
        const long quarter = std::lround(degrees / 90.0);
        if (std::abs(degrees - 90.0 * static_cast<double>(quarter)) < 1e-9) {
            // Exact for the usual quarter turns.
            constexpr int kCos[] = {1, 0, -1, 0};
            // Adding 4 before the second remainder brings negative turns into 0 to 3: -90 degrees
            // is quarter -1 and turn 3. The sine is the cosine one quarter earlier, hence turn +
            // 3; turn 1 gives cosine 0 and sine 1.
            const int turn = static_cast<int>(((quarter % 4) + 4) % 4);
            m_cos = kCos[turn];
            m_sin = kCos[(turn + 3) % 4];
        } else {
            m_cos = std::cos(degrees * std::numbers::pi / 180.0);
            m_sin = std::sin(degrees * std::numbers::pi / 180.0);
        }
    }

    // Where the symbol's own x and y axes land on the sheet.
    SymbolAxes Axes() const {
        // The two columns of the rotation, mirrored as in operator(), so that text set by these
        // axes turns with the symbol's shapes. They are directions, so the symbol's place is left
        // out. A change to the mirroring in one of the two methods is needed in the other.
        SymbolAxes axes{{m_cos, m_sin}, {-m_sin, m_cos}};
        for (Point* axis : {&axes.x, &axes.y}) {
            axis->y = m_mirrorX ? -axis->y : axis->y;
            axis->x = m_mirrorY ? -axis->x : axis->x;
        }
        return axes;
    }

    Point operator()(double x, double y) const {
        // The turn comes before the mirror, and swapping them changes the result. With 90 degrees
        // and m_mirrorX, (1, 0) turns to (0, 1) and is mirrored to (0, -1); mirrored first it
        // would end at (0, 1). m_mirrorX flips y and m_mirrorY flips x.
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

// Once constructed, a reader has read everything it will; Result builds a new Drawing and leaves
// the members unchanged. `m_stops` gathers the points that go to ChainWires along with the wires:
// junctions and the ends of bus entries, sheet pins and symbol pins. Ids are kept beside the
// shapes as the file gives them and are made unique only in Result.
class SchematicReader {
  public:
    SchematicReader(const SExpression& root, const std::string& file) : m_file(file) {
        if (const SExpression* library = root.Child("lib_symbols")) {
            for (const SExpression* symbol : library->Children("symbol")) {
                // emplace keeps the first body when two library symbols share a name.
                m_library.emplace(Text(*symbol, 1), BodyOf(*symbol));
            }
        }
        m_id = UuidOf(root);
        ReadWires(root);
        // Buses, polylines and bus entries become plain lines; connectors are made from wires
        // alone.
        for (const SExpression* bus : root.Children("bus")) {
            m_lines.push_back({Points(*bus, Placement()), bus->line, UuidOf(*bus)});
        }
        for (const SExpression* line : root.Children("polyline")) {
            m_lines.push_back({Points(*line, Placement()), line->line, UuidOf(*line)});
        }
        for (const SExpression* entry : root.Children("bus_entry")) {
            const Point from = Sheet(*Required(*entry, "at"), 1);
            const SExpression& size = *Required(*entry, "size");
            // The size is an offset with y down, so its y is subtracted from a start that already
            // has y up: from (10, -20) a size of (2.54, 2.54) reaches (12.54, -22.54).
            const Point to =
                Snapped(from.x + size.Number(1, m_file), from.y - size.Number(2, m_file));
            m_lines.push_back({{from, to}, entry->line, UuidOf(*entry)});
            // Either end may be the one that meets a wire, so both are given as stops.
            m_stops.insert(m_stops.end(), {from, to});
        }
        for (const SExpression* junction : root.Children("junction")) {
            const Point at = Sheet(*Required(*junction, "at"), 1);
            m_stops.push_back(at);
            Annotation dot;
            dot.kind = AnnotationKind::Junction;
            dot.at = at;
            if (const SExpression* diameter = junction->Child("diameter")) {
                // Without a (diameter ...) the annotation's own default stands.
                dot.diameter = diameter->Number(1, m_file);
            }
            dot.colour = ColourOf(*junction);
            dot.layer = "junction";
            m_annotations.push_back(dot);
        }
        for (const SExpression* mark : root.Children("no_connect")) {
            Annotation cross;
            cross.kind = AnnotationKind::NoConnect;
            cross.at = Sheet(*Required(*mark, "at"), 1);
            cross.layer = "no_connect";
            m_annotations.push_back(cross);
        }
        ReadTexts(root);
        ReadPaper(root);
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
        drawing.id = m_id;
        ImportedObjects objects(m_file);
        std::set<std::string> taken;
        // Ids are handed out to connectors first, then to lines, then to other objects. `taken`
        // spans all three, so an id met a second time gives way to a number, and changing the
        // order would change which object keeps it.
        for (const Polyline& chain : ChainWires(m_wires, m_stops)) {
            std::string id = ChainId(chain);
            // Two wires drawn over one another would give both chains one id.
            if (!taken.insert(id).second) {
                id.clear();
            }
            // A chain may join several wires, so there is no one line of the file to name; 0
            // leaves it out of a refusal.
            Add(objects, ObjectKind::Connector, Metres(chain), 0, id);
        }
        for (const Shape& line : m_lines) {
            // insert answers false for an id already in use, and the empty string then asks Add
            // for a numbered one. A line without an id comes out empty either way.
            Add(objects, ObjectKind::Line, Metres(line.points), line.line,
                taken.insert(line.id).second ? line.id : std::string());
        }
        for (const Shape& shape : m_others) {
            Add(objects, ObjectKind::Other, Metres(shape.points), shape.line,
                taken.insert(shape.id).second ? shape.id : std::string());
        }
        drawing.objects = objects.Take();
        drawing.annotations = m_annotations;
        // Scaling is done on the drawing's copy, so m_annotations stays in millimetres and Result
        // can be called again.
        for (Annotation& annotation : drawing.annotations) {
            ForEachLength(annotation, [](double& value) { value /= kMillimetresPerMetre; });
        }
        drawing.sheet = m_paper;
        if (drawing.sheet) {
            ForEachLength(*drawing.sheet, [](double& value) { value /= kMillimetresPerMetre; });
        }
        return drawing;
    }

  private:
    // A line or other object, the line of the file it is read from, and its id there (none:
    // numbered in order).
    struct Shape {
        Polyline points;
        int line = 0;
        std::string id = {};
    };

    // Under the file's id when it has one; a line of several segments as a line each, ID/1,
    // ID/2, ...
    static void Add(ImportedObjects& objects, ObjectKind kind, const Polyline& points, int line,
                    const std::string& id) {
        if (id.empty()) {
            objects.Add(kind, points, "", line);
        } else if (kind != ObjectKind::Line || points.size() <= 2) {
            objects.AddWithId(kind, points, id, "", line);
        } else {
            // A line of three points with the id X becomes X/1 and X/2. AddWithId leaves out a
            // segment of no length, and its number is then skipped, so the other segments keep
            // theirs.
            for (std::size_t i = 1; i < points.size(); ++i) {
                objects.AddWithId(kind, {points[i - 1], points[i]}, id + "/" + std::to_string(i),
                                  "", line);
            }
        }
    }

    // The smallest uuid of a chain's wires: whichever end the chain is read from, the same.
    std::string ChainId(const Polyline& chain) const {
        std::string id;
        // Each segment of the chain is looked up by its two ends. One that matches no wire
        // segment, or a wire without a uuid, offers no candidate; if none does, the id stays empty
        // and the chain is numbered.
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const auto wire = m_wireIds.find(SegmentKey(chain[i - 1], chain[i]));
            if (wire != m_wireIds.end() && !wire->second.empty() &&
                (id.empty() || wire->second < id)) {
                id = wire->second;
            }
        }
        return id;
    }

    using Key = std::array<double, 4>;
    static Key SegmentKey(Point a, Point b) {
        // The ends are put in order of x and then y, so a wire drawn from (5, 0) to (0, 0) has the
        // key (0, 0, 5, 0), the same as one drawn the other way.
        if (std::tie(b.x, b.y) < std::tie(a.x, a.y)) {
            std::swap(a, b);
        }
        return {a.x, a.y, b.x, b.y};
    }

    std::optional<Colour> ColourOf(const SExpression& node) const {
        const SExpression* colour = node.Child("color");
        // (color R G B A) has five entries with its head; a shorter one is treated as no colour.
        if (colour == nullptr || colour->list.size() < 5) {
            return std::nullopt;
        }
        // Alpha 0 is KiCad's "the theme's colour".
        if (colour->Number(4, m_file) <= 0.0) {
            return std::nullopt;
        }
        const auto channel = [&](std::size_t i) {
            // Clamped before the cast, because converting a double that std::uint8_t cannot hold
            // is undefined. A fraction is cut off, so 127.9 becomes 127.
            return static_cast<std::uint8_t>(std::clamp(colour->Number(i, m_file), 0.0, 255.0));
        };
        return Colour{channel(1), channel(2), channel(3)};
    }

    KicadEffects EffectsOf(const SExpression& node) const {
        // Begins with the defaults of KicadEffects and overwrites what the node states, so a text
        // without (effects ...) is still usable.
        KicadEffects effects;
        const SExpression* given = node.Child("effects");
        if (given == nullptr) {
            return effects;
        }
        effects.hidden = Flagged(*given, "hide");
        if (const SExpression* font = given->Child("font")) {
            if (const SExpression* size = font->Child("size")) {
                effects.size = size->Number(1, m_file);
            }
            effects.bold = Flagged(*font, "bold");
            effects.italic = Flagged(*font, "italic");
        }
        if (const SExpression* justify = given->Child("justify")) {
            // Once (justify ...) is present, a direction it does not name becomes Centre: (justify
            // left) gives Left across and Centre down. Without it the defaults of KicadEffects
            // stand.
            effects.align = justify->HasWord("left")    ? HorizontalAlign::Left
                            : justify->HasWord("right") ? HorizontalAlign::Right
                                                        : HorizontalAlign::Centre;
            effects.valign = justify->HasWord("top")      ? VerticalAlign::Top
                             : justify->HasWord("bottom") ? VerticalAlign::Bottom
                                                          : VerticalAlign::Centre;
        }
        return effects;
    }

    static double AngleOf(const SExpression& at, const std::string& file) {
        // (at X Y ANGLE) has four entries with its head; without the last the angle is 0.
        return at.list.size() > 3 ? at.Number(3, file) : 0.0;
    }

    void Add(Annotation annotation, const char* layer) {
        annotation.layer = layer;
        m_annotations.push_back(std::move(annotation));
    }

    // Notes, text boxes and the three kinds of label, on the sheet as the file places them.
    void ReadTexts(const SExpression& root) {
        // Goes through the nodes in file order, not kind by kind, so texts and labels reach
        // m_annotations in the order in which the file gives them.
        for (const SExpression& node : root.list) {
            const std::string& kind = node.Head();
            const bool label =
                kind == "label" || kind == "global_label" || kind == "hierarchical_label";
            if (!label && kind != "text" && kind != "text_box") {
                continue;
            }
            const SExpression& at = *Required(node, "at");
            const KicadEffects effects = EffectsOf(node);
            const std::string text = Plain(Text(node, 1));
            const Point where = Sheet(at, 1);
            const double degrees = AngleOf(at, m_file);
            if (kind == "text_box") {
                ReadTextBox(node, text, where, effects);
            } else if (kind == "text") {
                if (!effects.hidden) {
                    Add(SheetText(text, where, degrees, effects), "notes");
                }
            } else if (kind == "label") {
                // Lifted off its wire, as KiCad sets it, so that the wire does not strike it.
                Annotation label = SheetText(text, where, degrees, effects);
                // A level label moves up and a turned one moves left, each away from its wire. At
                // size 1.27 the lift is 0.1905 mm.
                const double lift = effects.size * kLabelLift;
                label.at = label.angle != 0.0 ? Point{where.x - lift, where.y}
                                              : Point{where.x, where.y + lift};
                Add(label, "label_local");
            } else {
                const SExpression* shape = node.Child("shape");
                const std::string shapeName =
                    shape != nullptr && shape->list.size() > 1 ? shape->list[1].atom : "passive";
                // For 90 degrees the cosine comes out near 6e-17, not 0; Rounded makes this the
                // exact (0, 1) that LabelWithMark needs as its unit vector.
                const Point along{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)};
                const bool global = kind == "global_label";
                for (const Annotation& part :
                     LabelWithMark(text, where, Rounded(along), effects.size,
                                   global ? LabelMark::Global : LabelMark::Hierarchical, shapeName,
                                   effects.bold, effects.italic)) {
                    Add(part, global ? "label_global" : "label_hier");
                }
                ReadFields(node, nullptr);
            }
        }
    }

    // Suits directions along an axis. A direction at 45 degrees would become (1, 1), which is no
    // longer a unit vector.
    static Point Rounded(Point p) { return {std::round(p.x), std::round(p.y)}; }

    void ReadTextBox(const SExpression& node, const std::string& text, Point corner,
                     const KicadEffects& effects) {
        const SExpression& size = *Required(node, "size");
        const double width = size.Number(1, m_file);
        const double height = size.Number(2, m_file);
        Annotation box;
        box.kind = AnnotationKind::Polygon;
        // Clockwise from the upper left corner. With y up, the lower edge lies at corner.y -
        // height.
        box.points = {corner,
                      {corner.x + width, corner.y},
                      {corner.x + width, corner.y - height},
                      {corner.x, corner.y - height}};
        TakeFill(node, box);
        Add(box, "notes");
        // The text starts a margin in from the box's upper left corner.
        const double margin = effects.size * 0.5;
        // A copy, so that size, bold and italic stay as the file gives them while the alignment is
        // fixed to the upper left, whatever (justify ...) says.
        KicadEffects inside = effects;
        inside.align = HorizontalAlign::Left;
        inside.valign = VerticalAlign::Top;
        Add(SheetText(text, {corner.x + margin, corner.y - margin}, 0.0, inside), "notes");
    }

    void ReadPaper(const SExpression& root) {
        const SExpression* paper = root.Child("paper");
        if (paper == nullptr || paper->list.size() < 2) {
            return;
        }
        // Qualified because the member function Sheet hides the type of that name inside this
        // class.
        host::Sheet sheet;
        sheet.paper = paper->list[1].atom;
        // (paper "User" W H) has four entries with its head and gives its size as it stands. A
        // named paper comes from the table, and portrait swaps its sides, so an A4 becomes 210 by
        // 297.
        if (sheet.paper == "User" && paper->list.size() > 3) {
            sheet.width = paper->Number(2, m_file);
            sheet.height = paper->Number(3, m_file);
        } else {
            for (const Paper& known : kPapers) {
                if (known.name == sheet.paper) {
                    sheet.width = known.width;
                    sheet.height = known.height;
                }
            }
            if (paper->HasWord("portrait")) {
                std::swap(sheet.width, sheet.height);
            }
        }
        // Written as negated tests so that a NaN side fails them as well as one of 0 or less. The
        // drawing then has no sheet, and so none of the title block's fields either.
        if (!(sheet.width > 0.0) || !(sheet.height > 0.0)) {
            return;
        }
        // KiCad's page runs down from its upper left corner at the origin.
        sheet.corner = {0.0, -sheet.height};
        if (const SExpression* block = root.Child("title_block")) {
            const auto field = [&](std::string_view name) {
                const SExpression* given = block->Child(name);
                return given != nullptr && given->list.size() > 1 ? given->list[1].atom
                                                                  : std::string();
            };
            sheet.title = field("title");
            sheet.date = field("date");
            sheet.revision = field("rev");
            sheet.company = field("company");
            for (const SExpression* comment : block->Children("comment")) {
                if (comment->list.size() > 2) {
                    const auto number = static_cast<std::size_t>(
                        std::max(1L, std::lround(comment->Number(1, m_file))));
                    sheet.comments.resize(std::max(sheet.comments.size(), number));
                    sheet.comments[number - 1] = comment->list[2].atom;
                }
            }
        }
        m_paper = sheet;
    }

    // The visible fields of a symbol, a sheet or a label, each where the file puts it. A
    // symbol's turn with its placement; the others' as they are.
    void ReadFields(const SExpression& owner, const Placement* placement,
                    const std::string& unitSuffix = {}) {
        for (const SExpression* property : owner.Children("property")) {
            // (property NAME VALUE ...) needs three entries with its head, and without an (at ...)
            // there is no place to set it.
            if (property->list.size() < 3 || property->Child("at") == nullptr) {
                continue;
            }
            const std::string& name = property->list[1].atom;
            std::string value = Plain(property->list[2].atom);
            const KicadEffects effects = EffectsOf(*property);
            // Tested after Plain, so a value of ~ alone is skipped too, and before anything is
            // added to the value, so a unit letter or "File: " cannot appear by itself.
            if (effects.hidden || value.empty()) {
                continue;
            }
            const SExpression& at = *property->Child("at");
            const char* layer = name == "Reference" ? "reference"
                                : name == "Value"   ? "value"
                                                    : "fields";
            if (name == "Reference") {
                value += unitSuffix;
            } else if (name == "Sheet file" || name == "Sheetfile") {
                value = "File: " + value;
                layer = "sheet";
            } else if (name == "Sheet name" || name == "Sheetname") {
                layer = "sheet";
            }
            const double degrees = AngleOf(at, m_file);
            // A symbol's field already has its position on the sheet, so that is read as for any
            // other text and not run through the placement. The symbol's axes are passed for the
            // turn of the text.
            Add(placement != nullptr
                    ? SymbolText(value, Sheet(at, 1), degrees, effects, placement->Axes())
                    : SheetText(value, Sheet(at, 1), degrees, effects),
                layer);
        }
    }

    // A KiCad fill as an annotation's; true when the shape is filled.
    bool TakeFill(const SExpression& shape, Annotation& annotation) const {
        const SExpression* fill = shape.Child("fill");
        if (fill == nullptr) {
            return false;
        }
        const SExpression* type = fill->Child("type");
        // A fill states its kind in (type ...) or may hold just a (color ...), which then counts
        // as the kind "color"; with neither it is "none".
        const std::string kind = type != nullptr && type->list.size() > 1 ? type->list[1].atom
                                 : fill->Child("color") != nullptr        ? "color"
                                                                          : "none";
        if (kind == "outline") {
            annotation.fill = Fill::Outline;
        } else if (kind == "background") {
            annotation.fill = Fill::Background;
        } else if (kind == "color") {
            // ColourOf gives nothing for a colour of alpha 0, and the shape then stays unfilled.
            annotation.fillColour = ColourOf(*fill);
            annotation.fill = annotation.fillColour ? Fill::Outline : Fill::None;
        }
        return annotation.fill != Fill::None;
    }

    // A filled body shape's fill, under the outline that its other object draws.
    void AddFill(const SExpression& shape, Annotation fill) {
        // `fill` is the method's own copy, so TakeFill can write into it without touching the
        // caller's. A shape without a fill adds nothing.
        if (TakeFill(shape, fill)) {
            fill.stroke = 0.0;
            Add(std::move(fill), "component_outline");
        }
    }

    static Polyline Metres(const Polyline& millimetres) {
        Polyline points;
        // Scaling waits until the wires are chained and their ids found, because the keys in
        // m_wireIds are in snapped millimetres.
        for (const Point& point : millimetres) {
            points.push_back(Point{point.x / kMillimetresPerMetre, point.y / kMillimetresPerMetre});
        }
        return points;
    }

    [[noreturn]] void Fail(const SExpression& node, const std::string& problem) const {
        // Gives messages such as "a.kicad_sch:12: (symbol) lacks (at)".
        throw ConvertError(m_file + ":" + std::to_string(node.line) + ": (" + node.Head() + ") " +
                           problem);
    }

    const SExpression* Required(const SExpression& node, std::string_view name) const {
        const SExpression* child = node.Child(name);
        // Fail throws, so the pointer returned is not null and callers dereference it without a
        // test.
        if (child == nullptr) {
            Fail(node, "lacks (" + std::string(name) + ")");
        }
        return child;
    }

    std::string Text(const SExpression& node, std::size_t index) const {
        // Entry 0 is the node's head, so a name or value is asked for from index 1 on.
        if (index >= node.list.size() || node.list[index].isList) {
            Fail(node, "lacks its name");
        }
        return node.list[index].atom;
    }

    // A sheet position (y down) as millimetres y up.
    Point Sheet(const SExpression& node, std::size_t index) const {
        // Reads the entry at `index` as x and the next as y. The minus turns the page over: a
        // point 20 mm down the page has y = -20.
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
        // Callers may count on at least two points. Two equal ones still pass here.
        if (line.size() < 2) {
            Fail(node, "has fewer than two points");
        }
        return line;
    }

    void ReadWires(const SExpression& root) {
        for (const SExpression* wire : root.Children("wire")) {
            const Polyline points = Points(*wire, Placement());
            const std::string uuid = UuidOf(*wire);
            // A wire of several points is cut into segments, each noted under its own ends, so
            // that ChainId can find the uuid again after ChainWires has joined them in another
            // way.
            for (std::size_t i = 1; i < points.size(); ++i) {
                m_wires.push_back(WireSegment{points[i - 1], points[i]});
                std::string& id = m_wireIds[SegmentKey(points[i - 1], points[i])];
                id = id.empty() || uuid < id ? uuid : id;
            }
        }
    }

    void ReadSheet(const SExpression& sheet) {
        const Point at = Sheet(*Required(sheet, "at"), 1);
        const SExpression& size = *Required(sheet, "size");
        // The position is the sheet's upper left corner and its size runs right and down, hence
        // the minus in y.
        const Point far = Snapped(at.x + size.Number(1, m_file), at.y - size.Number(2, m_file));
        // The first corner is repeated at the end to close the drawn outline; the fill polygon
        // below leaves that repeat off.
        const Polyline outline{at, {far.x, at.y}, far, {at.x, far.y}, at};
        m_others.push_back({outline, sheet.line, UuidOf(sheet)});
        Annotation fill;
        fill.kind = AnnotationKind::Polygon;
        fill.points.assign(outline.begin(), outline.end() - 1);
        // Done here and not through AddFill, which would put the fill on the layer of component
        // outlines.
        if (TakeFill(sheet, fill)) {
            fill.stroke = 0.0;
            Add(fill, "sheet");
        }
        ReadFields(sheet, nullptr);
        for (const SExpression* pin : sheet.Children("pin")) {
            const SExpression& pinAt = *Required(*pin, "at");
            const Point where = Sheet(pinAt, 1);
            // Wires meet a sheet at its pins, so each pin is given to the chaining as a stop.
            m_stops.push_back(where);
            const double degrees = AngleOf(pinAt, m_file);
            // A sheet's pin points out of the sheet; its mark and name lie inside.
            const Point inward{-std::cos(degrees * kDegrees), -std::sin(degrees * kDegrees)};
            const std::string shape = pin->list.size() > 2 ? pin->list[2].atom : "passive";
            const KicadEffects effects = EffectsOf(*pin);
            for (const Annotation& part :
                 LabelWithMark(Plain(Text(*pin, 1)), where, Rounded(inward), effects.size,
                               LabelMark::Hierarchical, shape, effects.bold, effects.italic)) {
                Add(part, "sheet_label");
            }
        }
    }

    // Whether and how a symbol's pins show their names and numbers.
    struct PinTexts {
        bool names = true;
        bool numbers = true;
        // Names sit this far inside the body from the pin's end; 0 puts them above the pin.
        double offset = kPinNameOffset;
    };

    struct Body {
        // Pointers into the parsed tree, which owns the nodes.
        std::vector<const SExpression*> parts;
        // Positions in `parts` of the parts of each unit and style, in order.
        std::map<std::pair<long, long>, std::vector<std::size_t>> partsOf;
        // The highest unit number found among the parts, and at least 1. Above 1, a placed
        // symbol's reference gets its unit's letter.
        long units = 1;
        PinTexts pinTexts;
    };

    // The parts of its library body that a placed symbol draws, in the body's order.
    std::vector<const SExpression*> PartsOf(const SExpression& symbol) const {
        const Body& body = BodyOfPlaced(symbol);
        const SExpression* unit = symbol.Child("unit");
        const SExpression* style = symbol.Child("convert");
        // A placing that states no unit or style counts as unit 1 and style 1.
        const long unitNumber = unit != nullptr ? std::lround(unit->Number(1, m_file)) : 1;
        const long styleNumber = style != nullptr ? std::lround(style->Number(1, m_file)) : 1;
        std::vector<std::size_t> drawn;
        std::set<std::pair<long, long>> asked;
        // Parts of unit 0 or style 0 are shared, so four pairs are looked up: for unit 2 and style
        // 1 these are (0, 0), (0, 1), (2, 0) and (2, 1). When the unit or style asked for is
        // itself 0 the pairs repeat, and `asked` keeps their parts from being drawn twice.
        for (const long u : {0L, unitNumber}) {
            for (const long s : {0L, styleNumber}) {
                const auto found = body.partsOf.find({u, s});
                if (asked.insert({u, s}).second && found != body.partsOf.end()) {
                    drawn.insert(drawn.end(), found->second.begin(), found->second.end());
                }
            }
        }
        // The positions were gathered pair by pair; sorting brings back the order of the library.
        // NextShapeId numbers the shapes in this order, so the ids depend on it.
        std::sort(drawn.begin(), drawn.end());
        std::vector<const SExpression*> parts;
        for (const std::size_t k : drawn) {
            parts.push_back(body.parts[k]);
        }
        return parts;
    }

    const Body& BodyOfPlaced(const SExpression& symbol) const {
        const SExpression* id = Required(symbol, "lib_id");
        // The name must match the library's exactly. The reference returned points into m_library,
        // which is filled before any symbol is read and not changed afterwards.
        const auto body = m_library.find(Text(*id, 1));
        if (body == m_library.end()) {
            Fail(symbol, "names \"" + Text(*id, 1) + "\", which lib_symbols lacks");
        }
        return body->second;
    }

    // How many points the shapes of a part make, as ReadBody makes them.
    static double PointsOf(const SExpression& part) {
        double points = 0;
        // Keep these numbers in step with ReadBody: a rectangle has five points with its closing
        // one, and a pin's line has two. A pin that is hidden or has no length is counted at two
        // as well, so for pins the sum can be higher than what is drawn.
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
        // Remembers the points of each part, since many placings share the same parts. A part of
        // four pins placed 1000 times adds 8 points each time, 8000 in all, but its shapes are
        // walked once.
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
        // Each placed symbol counts as one placement, whatever number of parts it draws.
        CheckImportBudget(m_file, points, static_cast<double>(symbols.size()));
    }

    void ReadSymbol(const SExpression& symbol) {
        const SExpression& at = *Required(symbol, "at");
        const SExpression* mirror = symbol.Child("mirror");
        // The turn and mirror are fixed here once and used for all the symbol's shapes and,
        // through its axes, for its texts.
        const Placement placement(Sheet(at, 1), at.list.size() > 3 ? at.Number(3, m_file) : 0.0,
                                  mirror != nullptr && mirror->HasWord("x"),
                                  mirror != nullptr && mirror->HasWord("y"));
        const std::vector<const SExpression*> parts = PartsOf(symbol);
        const Body& body = BodyOfPlaced(symbol);
        const SExpression* unit = symbol.Child("unit");
        const long unitNumber = unit != nullptr ? std::lround(unit->Number(1, m_file)) : 1;
        // Both must be set before ReadBody, as NextShapeId builds ids from them. Setting the count
        // back to 0 makes each symbol's shapes start again at UUID/1, so an id does not depend on
        // the symbols read before.
        m_symbolId = UuidOf(symbol);
        m_symbolShapes = 0;
        for (const SExpression* part : parts) {
            ReadBody(*part, placement, body.pinTexts);
        }
        // A symbol of several units is named with its unit's letter, as U3B.
        const std::string suffix = body.units > 1 && unitNumber >= 1 && unitNumber <= 26
                                       ? std::string(1, static_cast<char>('A' + unitNumber - 1))
                                       : std::string();
        // Unit 2 of a symbol with several units passes "B"; a symbol of one unit, or a unit past
        // 26, passes an empty suffix.
        ReadFields(symbol, &placement, suffix);
    }

    static PinTexts PinTextsOf(const SExpression& library) {
        PinTexts texts;
        if (const SExpression* names = library.Child("pin_names")) {
            texts.names = !Flagged(*names, "hide");
            if (const SExpression* offset = names->Child("offset")) {
                // atof gives 0 for a text that is not a number, and an offset of 0 sets the names
                // above the pins.
                texts.offset = offset->list.size() > 1 ? std::atof(offset->list[1].atom.c_str())
                                                       : kPinNameOffset;
            }
        }
        if (const SExpression* numbers = library.Child("pin_numbers")) {
            texts.numbers = !Flagged(*numbers, "hide");
        }
        return texts;
    }

    std::string NextShapeId() {
        // A symbol without a uuid gives its shapes no ids, and they are numbered in Result
        // instead.
        return m_symbolId.empty() ? std::string()
                                  : m_symbolId + "/" + std::to_string(++m_symbolShapes);
    }

    // A library symbol read once for all its placings: its parts by the unit and style they
    // belong to, so that a placing of one unit of thousands finds its parts straight away.
    Body BodyOf(const SExpression& symbol) const {
        Body body;
        body.pinTexts = PinTextsOf(symbol);
        for (const SExpression* part : symbol.Children("symbol")) {
            // Parts are named NAME_UNIT_STYLE; unit and style 0 belong to every one, as
            // does a part named otherwise.
            const std::string name = Text(*part, 1);
            // Searched from the end because the name itself may hold underscores: LM_358_2_1 is
            // unit 2, style 1. atol stops at the first character that is no digit, so the unit can
            // be read straight from "2_1".
            const auto last = name.rfind('_');
            // The test for 0 stands first because last - 1 would wrap round to the largest index.
            const auto before = last == std::string::npos || last == 0 ? std::string::npos
                                                                       : name.rfind('_', last - 1);
            const long unit =
                before == std::string::npos ? 0 : std::atol(name.c_str() + before + 1);
            const long style = before == std::string::npos ? 0 : std::atol(name.c_str() + last + 1);
            body.units = std::max(body.units, before == std::string::npos ? 1 : unit);
            // Notes the position that the push_back on the next line fills, so the two must stay
            // in this order.
            body.partsOf[{unit, style}].push_back(body.parts.size());
            body.parts.push_back(part);
        }
        return body;
    }

    // Draws one part of a symbol. A shape's line goes to m_others as an object, and a filled shape
    // adds an annotation for its area as well; texts are annotations alone. NextShapeId is called
    // once for each object in file order, so a shape's id depends on how many came before it in
    // the same symbol.
    void ReadBody(const SExpression& part, const Placement& placement, const PinTexts& pinTexts) {
        for (const SExpression& shape : part.list) {
            const std::string& kind = shape.Head();
            Annotation fill;
            if (kind == "rectangle") {
                const SExpression& start = *Required(shape, "start");
                const SExpression& end = *Required(shape, "end");
                const double x0 = start.Number(1, m_file), y0 = start.Number(2, m_file);
                const double x1 = end.Number(1, m_file), y1 = end.Number(2, m_file);
                // Each corner is placed by itself, so a turned or mirrored rectangle comes out
                // right without sorting its sides.
                const Polyline outline{placement(x0, y0), placement(x1, y0), placement(x1, y1),
                                       placement(x0, y1), placement(x0, y0)};
                m_others.push_back({outline, shape.line, NextShapeId()});
                fill.kind = AnnotationKind::Polygon;
                fill.points.assign(outline.begin(), outline.end() - 1);
                AddFill(shape, fill);
            } else if (kind == "polyline" || kind == "bezier") {
                const Polyline points =
                    kind == "bezier" ? Bezier(shape, placement) : Points(shape, placement, true);
                m_others.push_back({points, shape.line, NextShapeId()});
                // Two points enclose no area, so there is nothing to fill.
                if (points.size() >= 3) {
                    fill.kind = AnnotationKind::Polygon;
                    fill.points = points;
                    AddFill(shape, fill);
                }
            } else if (kind == "circle") {
                const SExpression& centre = *Required(shape, "center");
                const double radius = Required(shape, "radius")->Number(1, m_file);
                Polyline ring;
                for (int i = 0; i <= kCircleSides; ++i) {
                    // The remainder makes the last angle 0 again, so the ring closes on the very
                    // same point without relying on the sine of 2 pi, which is not exactly 0 in
                    // floating point.
                    const double angle = 2 * std::numbers::pi * (i % kCircleSides) / kCircleSides;
                    ring.push_back(placement(centre.Number(1, m_file) + radius * std::cos(angle),
                                             centre.Number(2, m_file) + radius * std::sin(angle)));
                }
                m_others.push_back({ring, shape.line, NextShapeId()});
                fill.kind = AnnotationKind::Circle;
                fill.at = placement(centre.Number(1, m_file), centre.Number(2, m_file));
                // Turning and mirroring keep lengths, so the radius is used as it is and just the
                // centre is placed.
                fill.radius = radius;
                AddFill(shape, fill);
            } else if (kind == "arc") {
                const ArcShape arc = ArcOf(shape);
                Polyline line;
                for (int i = 0; i <= kArcSegments; ++i) {
                    // Both ends are included; a quarter circle advances 7.5 degrees a step. The
                    // sign of the sweep carries the direction.
                    const double angle = arc.start + arc.sweep * i / kArcSegments;
                    line.push_back(placement(arc.centre.x + arc.radius * std::cos(angle),
                                             arc.centre.y + arc.radius * std::sin(angle)));
                }
                m_others.push_back({line, shape.line, NextShapeId()});
                if (arc.radius > 0.0) {
                    fill.kind = AnnotationKind::Polygon;
                    fill.points = line;
                    AddFill(shape, fill);
                }
            } else if (kind == "text") {
                const SExpression& at = *Required(shape, "at");
                const KicadEffects effects = EffectsOf(shape);
                double degrees = AngleOf(at, m_file);
                // Library texts of the first KiCad 6 files give tenths of a degree.
                degrees = std::abs(degrees) > 360.0 ? degrees / 10.0 : degrees;
                if (!effects.hidden) {
                    Add(SymbolText(Plain(Text(shape, 1)),
                                   placement(at.Number(1, m_file), at.Number(2, m_file)), degrees,
                                   effects, placement.Axes()),
                        "component_outline");
                }
            } else if (kind == "pin") {
                ReadPin(shape, placement, pinTexts);
            }
        }
    }

    // An arc about its centre in a symbol's own frame, y up: counter-clockwise from `start`
    // by `sweep` (negative: clockwise), in radians.
    struct ArcShape {
        Point centre;
        double radius = 0.0;
        double start = 0.0;
        double sweep = 0.0;
    };

    // Either form KiCad writes: start, mid and end, or (in a KiCad 6 pre-release) start and
    // end about (radius (at ...) (length ...) (angles ...)), the shorter way round.
    ArcShape ArcOf(const SExpression& arc) const {
        const SExpression& s = *Required(arc, "start");
        const SExpression& e = *Required(arc, "end");
        // In this method a is the start, b the middle and c the end.
        const double ax = s.Number(1, m_file), ay = s.Number(2, m_file);
        const double cx = e.Number(1, m_file), cy = e.Number(2, m_file);
        ArcShape shape;
        if (const SExpression* radius = arc.Child("radius"); radius && !arc.Child("mid")) {
            const SExpression& centre = *Required(*radius, "at");
            shape.centre = {centre.Number(1, m_file), centre.Number(2, m_file)};
            shape.radius = Required(*radius, "length")->Number(1, m_file);
            shape.start = std::atan2(ay - shape.centre.y, ax - shape.centre.x);
            // std::remainder brings the difference into -pi to pi. From 170 to -170 degrees the
            // plain difference is -340, and the sweep becomes 20.
            shape.sweep =
                std::remainder(std::atan2(cy - shape.centre.y, cx - shape.centre.x) - shape.start,
                               2 * std::numbers::pi);
            return shape;
        }
        const SExpression& m = *Required(arc, "mid");
        const double bx = m.Number(1, m_file), by = m.Number(2, m_file);
        // Four times the signed area of the triangle a, b, c, and the divisor of both coordinates
        // of the centre below, so it must not be near 0 there.
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        if (std::abs(d) < 1e-12) {
            // Three points in a row: a straight line from start to end.
            shape.centre = {(ax + cx) / 2, (ay + cy) / 2};
            shape.radius = std::hypot(cx - ax, cy - ay) / 2;
            shape.start = std::atan2(ay - cy, ax - cx);
            return shape;
        }
        // Finds the point equally far from all three. For (1, 0), (0, 1) and (-1, 0) the squares
        // are all 1 and d is 4, and both sums cancel, which puts the centre at (0, 0) with radius
        // 1.
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
        const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
        shape.centre = {ux, uy};
        shape.radius = std::hypot(ax - ux, ay - uy);
        shape.start = std::atan2(ay - uy, ax - ux);
        const auto turn = [&](double x, double y) {
            // atan2 answers within -pi to pi, so one full turn added to a negative difference is
            // enough to bring it into 0 to 2 pi, counted counter-clockwise from the start.
            const double angle = std::atan2(y - uy, x - ux) - shape.start;
            return angle < 0 ? angle + 2 * std::numbers::pi : angle;
        };
        shape.sweep = turn(cx, cy);
        // Counter-clockwise reaches the end before the middle: the arc goes the other way.
        if (turn(bx, by) > shape.sweep) {
            // From (1, 0) by (0, -1) to (-1, 0) the end lies pi on and the middle 1.5 pi, so the
            // sweep goes from pi to -pi and the arc runs clockwise through its middle.
            shape.sweep -= 2 * std::numbers::pi;
        }
        return shape;
    }

    // A cubic Bezier curve through its four points, flattened.
    Polyline Bezier(const SExpression& curve, const Placement& placement) const {
        const SExpression* points = Required(curve, "pts");
        std::vector<Point> controls;
        for (const SExpression* xy : points->Children("xy")) {
            controls.push_back({xy->Number(1, m_file), xy->Number(2, m_file)});
        }
        // With any other number of points there is no single cubic to evaluate, so the points are
        // joined by straight lines. Points also refuses fewer than two.
        if (controls.size() != 4) {
            return Points(curve, placement, true);
        }
        Polyline line;
        for (int i = 0; i <= kArcSegments; ++i) {
            const double t = static_cast<double>(i) / kArcSegments;
            const double u = 1 - t;
            // The four weights add up to 1; halfway they are 1/8, 3/8, 3/8 and 1/8. At t = 0 the
            // first control point alone counts and at t = 1 the last, so the curve meets its
            // neighbours at both ends.
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            line.push_back(placement(
                a * controls[0].x + b * controls[1].x + c * controls[2].x + d * controls[3].x,
                a * controls[0].y + b * controls[1].y + c * controls[2].y + d * controls[3].y));
        }
        return line;
    }

    // A pin connects at its (at); its line runs `length` from there toward the body.
    void ReadPin(const SExpression& pin, const Placement& placement, const PinTexts& texts) {
        const SExpression& at = *Required(pin, "at");
        const double x = at.Number(1, m_file), y = at.Number(2, m_file);
        const double degrees = at.list.size() > 3 ? at.Number(3, m_file) : 0.0;
        const SExpression* length = pin.Child("length");
        const double reach = length != nullptr ? length->Number(1, m_file) : 0.0;
        const Point end = placement(x, y);
        // Comes before the test for hide: a hidden pin draws nothing but still gives the wires a
        // stop.
        m_stops.push_back(end);
        if (Flagged(pin, "hide")) {
            return;
        }
        // A placement at the origin serves as a plain rotation that is exact for quarter turns. A
        // pin at (0, 0) with 180 degrees and length 2.54 has its inner end at (-2.54, 0).
        const Placement direction(Point{}, degrees, false, false);
        const Point step = direction(reach, 0.0);
        // The step is added in the symbol's own frame and then placed, so the line turns and
        // mirrors with the symbol.
        const Point inner = placement(x + step.x, y + step.y);
        // A pin of no length has no line and uses up no shape id, but its name and number are
        // still set.
        if (reach > 0.0) {
            m_others.push_back({{end, inner}, pin.line, NextShapeId()});
        }
        // Which way the pin points on the sheet, from its connection toward the body.
        const Point axis = reach > 0.0
                               ? Rounded({(inner.x - end.x) / reach, (inner.y - end.y) / reach})
                               : Point{1, 0};
        // Tells pins that run up or down the sheet from those that run across. Their texts are
        // turned by 90 degrees.
        const bool upright = std::abs(axis.y) > 0.5;
        // The pin points left or down. Its name is then right aligned, so it ends at the pin and
        // runs on into the body while still reading the usual way.
        const bool backward = axis.x < -0.5 || axis.y < -0.5;
        // Above a pin across the sheet, or left of one that runs up it.
        const Point above = upright ? Point{-1, 0} : Point{0, 1};
        const Point middle{(end.x + inner.x) / 2, (end.y + inner.y) / 2};
        const auto put = [&](const SExpression* text, const char* layer, Point anchor,
                             HorizontalAlign align, VerticalAlign valign) {
            if (text == nullptr || text->list.size() < 2 || text->list[1].isList) {
                return;
            }
            const std::string shown = Plain(text->list[1].atom);
            // Size, bold, italic and hide come from the file, but the alignment is overwritten
            // below, since it follows from where the text stands beside the pin.
            KicadEffects effects = EffectsOf(*text);
            if (shown.empty() || effects.hidden) {
                return;
            }
            effects.align = align;
            effects.valign = valign;
            Add(SheetText(shown, anchor, upright ? 90.0 : 0.0, effects), layer);
        };
        const auto off = [&](Point from, Point direction, double distance) {
            return Point{from.x + direction.x * distance, from.y + direction.y * distance};
        };
        // With an offset above 0 the name goes past the pin's inner end, and the number has the
        // space above the line. With 0 the name takes that space and the number moves below,
        // unless names are not shown at all.
        const bool inside = texts.offset > 0.0;
        if (texts.names) {
            if (inside) {
                put(pin.Child("name"), "pin_name", off(inner, axis, texts.offset),
                    backward ? HorizontalAlign::Right : HorizontalAlign::Left,
                    VerticalAlign::Centre);
            } else {
                put(pin.Child("name"), "pin_name", off(middle, above, kPinTextGap),
                    HorizontalAlign::Centre, VerticalAlign::Bottom);
            }
        }
        if (texts.numbers) {
            if (inside || !texts.names) {
                put(pin.Child("number"), "pin_number", off(middle, above, kPinTextGap),
                    HorizontalAlign::Centre, VerticalAlign::Bottom);
            } else {
                // A negative distance along `above` lands below the line, or right of an upright
                // one, and Top makes the text hang away from it.
                put(pin.Child("number"), "pin_number", off(middle, above, -kPinTextGap),
                    HorizontalAlign::Centre, VerticalAlign::Top);
            }
        }
    }

    const std::string& m_file;
    std::string m_id;
    std::map<std::string, Body> m_library;
    std::vector<WireSegment> m_wires;
    // The smallest uuid of the wires over each segment.
    std::map<Key, std::string> m_wireIds;
    // Filled by several of the reading methods and used first in Result, so a stop may be added at
    // any point of the constructor.
    std::vector<Point> m_stops;
    std::vector<Shape> m_lines;
    std::vector<Shape> m_others;
    // Millimetres, y up, as the shapes are until the end.
    std::vector<Annotation> m_annotations;
    std::optional<host::Sheet> m_paper;
    // The symbol being read, whose shapes are named after it.
    std::string m_symbolId;
    int m_symbolShapes = 0;
};

// What of the sheet is not read, counted by kind ("2 image").
std::vector<std::string> LeftOut(const SExpression& root) {
    // Kinds that are not to be reported. A kind that the reader learns to read has to be added
    // here too, or it will still be listed as left out.
    static const std::set<std::string> kRead = {"version",
                                                "generator",
                                                "generator_version",
                                                "uuid",
                                                "paper",
                                                "title_block",
                                                "lib_symbols",
                                                "junction",
                                                "no_connect",
                                                "bus_entry",
                                                "wire",
                                                "bus",
                                                "polyline",
                                                "text",
                                                "text_box",
                                                "label",
                                                "global_label",
                                                "hierarchical_label",
                                                "symbol",
                                                "sheet",
                                                "sheet_instances",
                                                "symbol_instances",
                                                "embedded_fonts"};
    std::map<std::string, int> counts;
    for (const SExpression& node : root.list) {
        // Skips bare words, such as the root's own head, which is the first entry of its list.
        if (node.isList && !kRead.contains(node.Head())) {
            ++counts[node.Head()];
        }
    }
    std::vector<std::string> leftOut;
    // A map is sorted by its key, so the kinds come out in the same order however the file
    // arranges them.
    for (const auto& [kind, count] : counts) {
        leftOut.push_back(std::to_string(count) + " " + kind);
    }
    return leftOut;
}

}  // namespace

Drawing ReadKicadSchematic(std::string_view text, const std::string& file,
                           std::vector<std::string>* leftOut) {
    const SExpression root = ParseSExpression(text, file);
    // Needed because SniffFormat also answers Kicad for the extension alone, so the text may hold
    // some other tree.
    if (root.Head() != "kicad_sch") {
        throw ConvertError(file + ": expected a KiCad schematic (kicad_sch), found (" +
                           root.Head() + ")");
    }
    // The reader is a temporary that borrows `root` and `file`. The Drawing it returns keeps
    // copies of what it needs from them.
    Drawing drawing = SchematicReader(root, file).Result();
    // The objects were checked as ImportedObjects kept them; this covers the annotations and the
    // sheet, which do not go through it.
    CheckShownExtent(file, drawing);
    // Filled before the test for an empty drawing, so a caller has the list even when that test
    // throws. A null pointer means that the list is not wanted.
    if (leftOut != nullptr) {
        *leftOut = LeftOut(root);
    }
    // Looks at the objects alone, not at the annotations.
    if (drawing.objects.empty()) {
        throw ConvertError(file + ": the KiCad schematic holds nothing to draw");
    }
    return drawing;
}

}  // namespace morvane::host
