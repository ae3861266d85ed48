/*
 * Converts one folio of a QElectroTech project into a drawing in metres, y up. FolioReader does
 * the reading in its constructor: the size of the elements is checked first, then elements are
 * drawn and their terminals recorded, and only then can conductors look up their ends; shapes and
 * free texts follow. Annotations gather in scene coordinates, y down, and Result converts them at
 * the end, whereas objects are converted as they are added. What cannot be drawn is counted by
 * kind, and an element without a definition becomes a box and a note.
 */
#include "Host/convert/QetFolio.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "Host/convert/ImportBudget.h"
#include "Host/convert/ImportedObjects.h"
#include "Host/convert/QetElementGraphics.h"
#include "Host/convert/QetFrame.h"
#include "Host/convert/QetPlacement.h"
#include "Host/convert/QetRouting.h"
#include "Host/convert/QetText.h"

namespace morvane::host {

namespace {

// One scene unit is 1/96 inch.
constexpr double kMetresPerUnit = 0.0254 / 96.0;
// How far a terminal reaches into its element from where the conductor docks.
constexpr double kTerminalReach = 4.0;
// How far the box drawn for an element without a definition reaches past its terminals.
constexpr double kMissingMargin = 10.0;
constexpr int kEllipseSides = 32;
// The size used where a text or its font names none, and for the element texts of older files.
constexpr double kTextPoints = 9.0;
// A conductor's text stands this far off its wire.
constexpr double kConductorTextOffset = 2.0;
constexpr const char* kConductorLayer = "conductors";
constexpr const char* kElementLayer = "elements";
constexpr const char* kShapeLayer = "shapes";
constexpr const char* kTextLayer = "texts";

// A short stable digest of `key`, for ids.
std::string Digest(const std::string& key) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1);
    return hash.toHex().left(16).toStdString();
}

// Five points, the first repeated, so that it draws as a closed outline. A polygon annotation
// needs the last one removed, as ShapeOf does.
Polyline Box(double x, double y, double width, double height) {
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}};
}

// Negating y turns the scene's y down into y up: (96, 96) becomes (0.0254, -0.0254).
Point ToMetres(const Point& scene) {
    return {scene.x * kMetresPerUnit, -scene.y * kMetresPerUnit};
}

Polyline ToMetres(const Polyline& scene) {
    Polyline points;
    for (const Point& point : scene) {
        points.push_back(ToMetres(point));
    }
    return points;
}

// An annotation made in scene coordinates (y down), in metres y up.
Annotation ToMetres(Annotation annotation) {
    annotation.at = ToMetres(annotation.at);
    annotation.points = ToMetres(annotation.points);
    // Lengths are scaled but not negated, unlike positions. The angle is left alone, because
    // QetSceneText already made it counter-clockwise. A new length field of Annotation has to be
    // added here, or it stays in scene units.
    for (double* length :
         {&annotation.height, &annotation.radius, &annotation.diameter, &annotation.size}) {
        *length *= kMetresPerUnit;
    }
    if (annotation.stroke) {
        *annotation.stroke *= kMetresPerUnit;
    }
    return annotation;
}

// A folio's shape (<shapes><shape type=...>), in scene coordinates: a line or an open
// polygon as a polyline, the others as polygons.
Annotation ShapeOf(const XmlNode& shape) {
    const auto n = [&](std::string_view key) { return QetNumber(shape, key); };
    const std::string type = shape.AttributeOr("type", "");
    const double x1 = n("x1"), y1 = n("y1"), x2 = n("x2"), y2 = n("y2");
    // The two corners may come in either order, so the box is rebuilt from its smallest x and y.
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    const double width = std::abs(x2 - x1), height = std::abs(y2 - y1);
    Annotation annotation;
    annotation.kind = AnnotationKind::Polygon;
    annotation.layer = kShapeLayer;
    if (type == "Line") {
        annotation.kind = AnnotationKind::Polyline;
        annotation.points = {{x1, y1}, {x2, y2}};
    } else if (type == "Rectangle") {
        annotation.points = Box(left, top, width, height);
        annotation.points.pop_back();
    } else if (type == "Ellipse") {
        // Stops before the full turn, as the polygon closes by itself: 32 points for 32 sides.
        for (int i = 0; i < kEllipseSides; ++i) {
            const double angle = 2 * std::numbers::pi * i / kEllipseSides;
            annotation.points.push_back({left + width / 2 * (1 + std::cos(angle)),
                                         top + height / 2 * (1 + std::sin(angle))});
        }
    } else if (const XmlNode* list = shape.Child("points")) {
        for (const XmlNode* point : list->Children("point")) {
            annotation.points.push_back({QetNumber(*point, "x"), QetNumber(*point, "y")});
        }
        const std::string closed = shape.AttributeOr("closed", "true");
        // Fewer than three points enclose nothing, so they become a polyline even when marked
        // closed.
        if (closed == "0" || closed == "false" || annotation.points.size() < 3) {
            annotation.kind = AnnotationKind::Polyline;
        }
    }
    if (const XmlNode* pen = shape.Child("pen")) {
        annotation.colour = QetColour(pen->AttributeOr("color", ""));
    }
    return annotation;
}

// What drawing `elements` would make, counted without drawing them: thousands of parts
// placed thousands of times are refused before any is drawn.
QetPlacing ElementsPlacing(const QetProject& project, const std::vector<const XmlNode*>& elements) {
    // Counted once per definition and looked up for the rest: a thousand placings of one
    // definition walk its parts once. The node's address is the key, which holds while the project
    // keeps its tree.
    std::map<const XmlNode*, double> ofDescription;
    QetPlacing placing;
    placing.copies = static_cast<double>(elements.size());
    for (const XmlNode* element : elements) {
        const XmlNode* definition = project.Definition(element->AttributeOr("type", ""));
        const XmlNode* description =
            definition != nullptr ? definition->Child("description") : nullptr;
        if (description == nullptr) {
            continue;
        }
        auto known = ofDescription.find(description);
        if (known == ofDescription.end()) {
            known = ofDescription.emplace(description, QetElementPoints(*description)).first;
        }
        placing.points += known->second;
    }
    return placing;
}

// The pointers lead into the project's own nodes, so they last as long as the project does. A
// folio without <elements> gives an empty list.
std::vector<const XmlNode*> ElementsOf(const XmlNode& folio) {
    const XmlNode* elements = folio.Child("elements");
    return elements != nullptr ? elements->Children("element") : std::vector<const XmlNode*>{};
}

// Holds references to the project and its folio node, so the project must outlive the reader. It
// serves one folio, and its Result can be taken once.
class FolioReader {
  public:
    FolioReader(const QetProject& project, int number)
        : m_project(project), m_folio(project.Folio(number)), m_objects(project.File()) {
        const std::string title = m_folio.AttributeOr("title", "");
        // Line breaks keep the titles from running into each other, and the number tells apart
        // folios with the same title. Renaming the project or the folio, or moving it to another
        // number, gives the drawing a new id.
        m_result.drawing.id =
            "qet-" + Digest(project.Title() + '\n' + title + '\n' + std::to_string(number));
        // This assignment replaces the whole list, so the frame has to come before anything that
        // appends to it. It also puts the frame first among the annotations.
        m_annotations = QetFolioFrame(project, number);
        const std::vector<const XmlNode*> placed = ElementsOf(m_folio);
        const QetPlacing placing = ElementsPlacing(m_project, placed);
        // Stands ahead of the loop so that an oversized folio is refused before any of its
        // elements is drawn.
        CheckImportBudget(m_project.File(), placing.points, placing.copies);
        for (const XmlNode* element : placed) {
            ReadElement(*element);
        }
        // Has to follow the elements: conductors find their ends in the maps that ReadElement
        // fills.
        if (const XmlNode* conductors = m_folio.Child("conductors")) {
            for (const XmlNode* conductor : conductors->Children("conductor")) {
                ReadConductor(*conductor);
            }
        }
        if (const XmlNode* shapes = m_folio.Child("shapes")) {
            for (const XmlNode* shape : shapes->Children("shape")) {
                Annotation annotation = ShapeOf(*shape);
                if (annotation.points.size() >= 2) {
                    m_annotations.push_back(std::move(annotation));
                }
            }
        }
        if (const XmlNode* inputs = m_folio.Child("inputs")) {
            for (const XmlNode* input : inputs->Children("input")) {
                ReadFreeText(*input);
            }
        }
        // Neither kind is drawn; the number of children is reported instead, and an empty list
        // adds no entry.
        for (const char* other : {"images", "tables"}) {
            if (const XmlNode* items = m_folio.Child(other)) {
                LeaveOut(other == std::string("images") ? "image" : "table",
                         items->children.size());
            }
        }
    }

    // Moves the objects, the annotations and the result out of the reader, so a second call would
    // find them gone.
    QetFolioDrawing Result() {
        m_result.drawing.units = "m";
        m_result.drawing.objects = m_objects.Take();
        for (Annotation& annotation : m_annotations) {
            m_result.drawing.annotations.push_back(ToMetres(std::move(annotation)));
        }
        // The extent is checked once the drawing holds both objects and annotations, all in metres
        // by now.
        CheckShownExtent(m_project.File(), m_result.drawing);
        // The map is sorted by name, so the messages come in the same order whatever the order in
        // the file: "2 images" before "1 table".
        for (const auto& [what, part] : m_leftOut) {
            m_result.leftOut.push_back(std::to_string(part.count) + " " +
                                       (part.count == 1 ? what : part.plural));
        }
        return std::move(m_result);
    }

  private:
    // One end of a conductor: where it docks and what names the terminal across edits of
    // the folio.
    struct End {
        // In scene coordinates, with the element's placement already applied to both the point and
        // the facing.
        QetDock dock;
        std::string key;
    };

    struct LeftOut {
        std::size_t count = 0;
        std::string plural;
    };

    void AddOther(const Polyline& scene, int line) {
        if (scene.size() >= 2) {
            m_objects.Add(ObjectKind::Other, ToMetres(scene), kElementLayer, line);
        }
    }

    // Callers may pass a text with an empty value, such as an unset field; it is dropped here, in
    // one place.
    void AddText(Annotation text) {
        if (!text.text.empty()) {
            text.layer = kTextLayer;
            m_annotations.push_back(std::move(text));
        }
    }

    // What was left out, named as one of it; the name of more than one is `plural`, or
    // else the name with an "s".
    void LeaveOut(const std::string& what, std::size_t count = 1, const std::string& plural = {}) {
        // Without this test an empty <images> would create an entry and be reported as "0 images".
        if (count > 0) {
            m_leftOut[what].count += count;
            m_leftOut[what].plural = plural.empty() ? what + "s" : plural;
        }
    }

    void ReadElement(const XmlNode& element) {
        const std::string type = element.AttributeOr("type", "");
        const std::string uuid = element.AttributeOr("uuid", "");
        // Positions and facings read below are in the element's own frame until they pass through
        // this.
        const QetPlacement placement({QetNumber(element, "x"), QetNumber(element, "y")},
                                     static_cast<int>(QetNumber(element, "orientation")));
        // The terminals as the folio lists them: where each reaches into the element.
        std::vector<Point> reaches;
        if (const XmlNode* terminals = element.Child("terminals")) {
            for (const XmlNode* terminal : terminals->Children("terminal")) {
                const QetFacing facing = QetFacingOf(terminal->AttributeOr("orientation", "2"));
                const Point reach{QetNumber(*terminal, "x"), QetNumber(*terminal, "y")};
                reaches.push_back(reach);
                // The folio stores the inner end of the terminal. Stepping kTerminalReach units
                // along its facing, before the placement turns it, gives the point where the
                // conductor docks.
                const Point step = QetStep(facing, kTerminalReach);
                // Recorded before the definition is looked up, so conductors still find the
                // terminals of an element that has none. A number used twice keeps the last
                // terminal. The key is built from the position in the element's frame rather than
                // the number, so moving the element leaves it unchanged.
                m_byNumber[terminal->AttributeOr("id", "")] = {
                    {placement({reach.x + step.x, reach.y + step.y}), placement(facing)},
                    uuid + "@" + terminal->AttributeOr("x", "") + "," +
                        terminal->AttributeOr("y", "") + "," +
                        terminal->AttributeOr("orientation", "")};
            }
        }
        // The texts come from the folio, not the definition, so they are read ahead of the returns
        // below.
        ReadElementTexts(element, placement);
        const XmlNode* definition = m_project.Definition(type);
        if (definition == nullptr) {
            DrawMissing(element, placement, reaches, type);
            return;
        }
        const XmlNode* description = definition->Child("description");
        if (description == nullptr) {
            return;
        }
        QetElementDrawing drawn = DrawElementParts(*description, placement);
        for (const Polyline& outline : drawn.outlines) {
            AddOther(outline, element.line);
        }
        for (Annotation& annotation : drawn.annotations) {
            annotation.layer = annotation.kind == AnnotationKind::Text ? kTextLayer : kElementLayer;
            m_annotations.push_back(std::move(annotation));
        }
        for (const XmlNode& part : description->children) {
            if (part.name == "terminal") {
                const std::string terminalUuid = part.AttributeOr("uuid", "");
                // For conductors that name their ends by uuid. The definition gives the docking
                // point itself, so no step is added here, unlike for the folio's terminals above.
                // The element's uuid is part of the key because placings of one definition share
                // its terminal uuids.
                m_byUuid[uuid + "/" + terminalUuid] = {
                    {placement({QetNumber(part, "x"), QetNumber(part, "y")}),
                     placement(QetFacingOf(part.AttributeOr("orientation", "s")))},
                    uuid + "@" + terminalUuid};
            }
        }
    }

    // The element's texts as the folio holds them: its dynamic texts, with the values of its
    // information fields (label, function, ...), and the texts of older files.
    void ReadElementTexts(const XmlNode& element, const QetPlacement& placement) {
        std::map<std::string, std::string> information;
        if (const XmlNode* fields = element.Child("elementInformations")) {
            for (const XmlNode* field : fields->Children("elementInformation")) {
                information[field->AttributeOr("name", "")] = field->text;
            }
        }
        if (const XmlNode* texts = element.Child("dynamic_texts")) {
            for (const XmlNode* text : texts->Children("dynamic_elmt_text")) {
                AddText(DynamicText(*text, information, placement));
            }
        }
        if (const XmlNode* inputs = element.Child("inputs")) {
            for (const XmlNode* input : inputs->Children("input")) {
                // x and y name the definition's text; userx and usery say where the user
                // moved it to, in the element's own frame.
                const bool moved =
                    input->Attribute("userx") != nullptr && input->Attribute("usery") != nullptr;
                const Point at = moved
                                     ? Point{QetNumber(*input, "userx"), QetNumber(*input, "usery")}
                                     : Point{QetNumber(*input, "x"), QetNumber(*input, "y")};
                AddText(
                    QetSceneText(input->AttributeOr("text", ""), placement(at), kTextPoints,
                                 QetNumber(*input, "userrotation") + 90.0 * placement.Quarters(),
                                 VerticalAlign::Bottom));
            }
        }
    }

    // The text's own <text> child is the starting value and stays when the named source is
    // missing: an ElementInfo text naming a field the element lacks shows it.
    static Annotation DynamicText(const XmlNode& text,
                                  const std::map<std::string, std::string>& information,
                                  const QetPlacement& placement) {
        const std::string from = text.AttributeOr("text_from", "UserText");
        std::string value;
        if (const XmlNode* own = text.Child("text")) {
            value = own->text;
        }
        if (from == "ElementInfo") {
            const XmlNode* name = text.Child("info_name");
            const auto found = name != nullptr ? information.find(name->text) : information.end();
            value = found != information.end() ? found->second : value;
        } else if (from == "CompositeText") {
            const XmlNode* composite = text.Child("composite_text");
            value = composite != nullptr ? composite->text : value;
            // Each %{name} is replaced wherever it occurs: "%{label}/%{label}" with label K1 gives
            // "K1/K1". A placeholder for a field the element lacks stays as written.
            for (const auto& [name, field] : information) {
                const std::string key = "%{" + name + "}";
                // Past what was put in: a field's value may name a field, or itself.
                for (auto at = value.find(key); at != std::string::npos;
                     at = value.find(key, at + field.size())) {
                    value.replace(at, key.size(), field);
                }
            }
        }
        const std::string font = text.AttributeOr("font", "");
        double degrees = QetNumber(text, "rotation") + 90.0 * placement.Quarters();
        // Kept the way it reads: never upside down.
        if (text.AttributeOr("keep_visual_rotation", "true") == "true") {
            // Brings the angle into 0 up to 360 first; the remainder of a negative angle is
            // negative, hence the second pass. Then -90 becomes 270 and turns to 90, 180 turns to
            // 0, and 90 stays.
            degrees = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
            if (degrees > 90.0 && degrees <= 270.0) {
                degrees -= 180.0;
            }
        }
        return QetSceneText(value, placement({QetNumber(text, "x"), QetNumber(text, "y")}),
                            QetPointSize(font, kTextPoints), degrees, VerticalAlign::Top,
                            QetFontFamily(font));
    }

    // Free texts belong to the folio, so their position and rotation are scene values already and
    // take no placement.
    void ReadFreeText(const XmlNode& input) {
        const std::string font = input.AttributeOr("font", "");
        AddText(QetSceneText(QetPlainText(input.AttributeOr("text", "")),
                             {QetNumber(input, "x"), QetNumber(input, "y")},
                             QetPointSize(font, kTextPoints), QetNumber(input, "rotation"),
                             VerticalAlign::Top, QetFontFamily(font)));
    }

    void DrawMissing(const XmlNode& element, const QetPlacement& placement,
                     const std::vector<Point>& reaches, const std::string& type) {
        // With no terminals the box is 20 by 20 units about the element's origin. Otherwise the
        // bounds start from the first terminal, so the origin is not drawn in: terminals at (0,
        // 20) and (0, 40) give x -10..10 and y 10..50.
        double xlo = 0.0, ylo = 0.0, xhi = 0.0, yhi = 0.0;
        if (!reaches.empty()) {
            xlo = xhi = reaches.front().x;
            ylo = yhi = reaches.front().y;
            for (const Point& reach : reaches) {
                xlo = std::min(xlo, reach.x);
                xhi = std::max(xhi, reach.x);
                ylo = std::min(ylo, reach.y);
                yhi = std::max(yhi, reach.y);
            }
        }
        Polyline box = Box(xlo - kMissingMargin, ylo - kMissingMargin,
                           xhi - xlo + 2 * kMissingMargin, yhi - ylo + 2 * kMissingMargin);
        // The box is built in the element's frame and placed afterwards, so it turns with the
        // element.
        for (Point& point : box) {
            point = placement(point);
        }
        AddOther(box, element.line);
        m_result.notes.push_back("element \"" + type + "\" (line " + std::to_string(element.line) +
                                 ") has no definition in the project's collection; drawn as "
                                 "the box of its terminals");
    }

    // One end of a conductor: by the folio's number of the terminal, or by the uuids of
    // its element and of the terminal in the element's definition.
    const End* FindEnd(const XmlNode& conductor, const char* terminal, const char* element) const {
        const std::string id = conductor.AttributeOr(terminal, "");
        if (const std::string* owner = conductor.Attribute(element)) {
            const auto found = m_byUuid.find(*owner + "/" + id);
            return found != m_byUuid.end() ? &found->second : nullptr;
        }
        const auto found = m_byNumber.find(id);
        return found != m_byNumber.end() ? &found->second : nullptr;
    }

    void ReadConductor(const XmlNode& conductor) {
        const End* first = FindEnd(conductor, "terminal1", "element1");
        const End* second = FindEnd(conductor, "terminal2", "element2");
        // Both ends are needed, as either route below starts from the two docks.
        if (first == nullptr || second == nullptr) {
            LeaveOut("conductor whose terminals are not on the folio", 1,
                     "conductors whose terminals are not on the folio");
            return;
        }
        std::vector<QetSegment> segments;
        for (const XmlNode* segment : conductor.Children("segment")) {
            segments.push_back({segment->AttributeOr("orientation", "") == "horizontal",
                                QetNumber(*segment, "length")});
        }
        // The segments saved in the file are tried first. If they yield no path, the conductor is
        // routed anew from the docks, this time also using the way each terminal faces.
        const std::optional<Polyline> stored =
            StoredConductorPath(first->dock.at, second->dock.at, segments);
        const Polyline path = WithoutRedundantPoints(
            stored ? *stored : DefaultConductorPath(first->dock, second->dock));
        // Dropping redundant points can leave a single one. ConductorText relies on this test,
        // since it reads the path's first two points unasked.
        if (path.size() < 2) {
            LeaveOut("conductor of no length", 1, "conductors of no length");
            return;
        }
        const std::string* uuid = conductor.Attribute("uuid");
        // Without a uuid the id comes from the two terminal keys, so it survives a change of route
        // but not a swap of the ends.
        std::string id =
            "W-" +
            Digest(uuid != nullptr && !uuid->empty() ? *uuid : first->key + "|" + second->key);
        // Two conductors may not join the same terminals, but a file may still say so.
        while (!m_connectorIds.insert(id).second) {
            id += "+";
        }
        m_objects.AddWithId(ObjectKind::Connector, ToMetres(path), id, kConductorLayer,
                            conductor.line);
        // The text is shown unless the file turns it off; an empty one is dropped by AddText.
        if (conductor.AttributeOr("displaytext", "1") != "0") {
            AddText(ConductorText(conductor, path));
        }
    }

    // A conductor's text at the middle of its longest run: above a horizontal one, beside
    // a vertical one and turned as the conductor's properties say.
    static Annotation ConductorText(const XmlNode& conductor, const Polyline& path) {
        // Index i stands for the run from point i - 1 to point i, so the first run is 1.
        std::size_t longest = 1;
        const auto length = [&](std::size_t i) {
            return std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        };
        for (std::size_t i = 2; i < path.size(); ++i) {
            // The strict comparison keeps the earlier of two equally long runs.
            longest = length(i) > length(longest) ? i : longest;
        }
        const Point& a = path[longest - 1];
        const Point& b = path[longest];
        // Compared exactly, so a slanting run, however slight its slope, is treated as a vertical
        // one.
        const bool horizontal = a.y == b.y;
        const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // Clockwise degrees: the default of 270 makes the text of a vertical run read upward.
        const double degrees =
            QetNumber(conductor, horizontal ? "horizrotatetext" : "vertirotatetext",
                      horizontal ? 0.0 : 270.0);
        // With y down, subtracting from y lifts the text above the wire; subtracting from x puts
        // it on the left, where upward-reading text has its foot towards the wire.
        Annotation text = QetSceneText(
            conductor.AttributeOr("num", ""),
            horizontal ? Point{middle.x, middle.y - kConductorTextOffset}
                       : Point{middle.x - kConductorTextOffset, middle.y},
            QetNumber(conductor, "numsize", kTextPoints), degrees, VerticalAlign::Bottom);
        // QetSceneText leaves this alignment alone; centring puts the text's middle on the middle
        // of the run.
        text.align = HorizontalAlign::Centre;
        return text;
    }

    const QetProject& m_project;
    const XmlNode& m_folio;
    ImportedObjects m_objects;
    // In scene coordinates until Result converts them, so whatever is added must not be in metres
    // yet.
    std::vector<Annotation> m_annotations;
    // Terminals by the folio's own numbers; m_byUuid holds those of the definitions. One terminal
    // may be in both.
    std::map<std::string, End> m_byNumber;
    std::map<std::string, End> m_byUuid;
    std::set<std::string> m_connectorIds;
    std::map<std::string, LeftOut> m_leftOut;
    QetFolioDrawing m_result;
};

}  // namespace

// The temporary reader ends with this statement; the result owns what it holds and does not depend
// on it.
QetFolioDrawing ConvertQetFolio(const QetProject& project, int number) {
    return FolioReader(project, number).Result();
}

// Gives the same count the reader checks before drawing, so a caller can weigh a folio, or add up
// several, without converting it.
QetPlacing QetFolioPlacing(const QetProject& project, int number) {
    return ElementsPlacing(project, ElementsOf(project.Folio(number)));
}

}  // namespace morvane::host
