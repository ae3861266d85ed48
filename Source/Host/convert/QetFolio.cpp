#include "Host/convert/QetFolio.h"

#include <QCryptographicHash>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>

#include "Host/convert/ConvertError.h"
#include "Host/convert/ImportedObjects.h"
#include "Host/convert/QetRouting.h"

namespace morvane::host {

namespace {

// One scene unit is 1/96 inch.
constexpr double kMetresPerUnit = 0.0254 / 96.0;
// How far a terminal reaches into its element from where the conductor docks.
constexpr double kTerminalReach = 4.0;
constexpr int kEllipseSides = 32;
// How far the box drawn for an element without a definition reaches past its terminals.
constexpr double kMissingMargin = 10.0;
// The folio's frame: the headers of its rows and columns and its title block.
constexpr double kHeaderSize = 20.0;
constexpr double kTitleBlockHeight = 50.0;
constexpr const char* kConductorLayer = "conductors";
constexpr const char* kElementLayer = "elements";
constexpr const char* kShapeLayer = "shapes";
constexpr const char* kFrameLayer = "frame";

// A short stable digest of `key`, for ids.
std::string Digest(const std::string& key) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1);
    return hash.toHex().left(16).toStdString();
}

double Number(const XmlNode& node, std::string_view key, double fallback = 0.0) {
    const std::string* value = node.Attribute(key);
    if (value == nullptr || value->empty()) {
        return fallback;
    }
    char* end = nullptr;
    const double number = std::strtod(value->c_str(), &end);
    return end != value->c_str() && std::isfinite(number) ? number : fallback;
}

// A definition's terminal faces n, e, s or w; a folio's 0 to 3.
QetFacing FacingOf(const std::string& value) {
    if (value == "n" || value == "0") {
        return QetFacing::North;
    }
    if (value == "e" || value == "1") {
        return QetFacing::East;
    }
    if (value == "w" || value == "3") {
        return QetFacing::West;
    }
    return QetFacing::South;
}

Point Step(QetFacing facing, double length) {
    switch (facing) {
        case QetFacing::North:
            return {0.0, -length};
        case QetFacing::East:
            return {length, 0.0};
        case QetFacing::South:
            return {0.0, length};
        case QetFacing::West:
            return {-length, 0.0};
    }
    return {};
}

// An element's own coordinates on the folio: turned by quarter turns clockwise (the
// scene's y runs down), then moved to the element's place.
class Placement {
  public:
    Placement(Point at, int quarters) : m_at(at), m_quarters(((quarters % 4) + 4) % 4) {}

    Point operator()(Point local) const {
        for (int i = 0; i < m_quarters; ++i) {
            local = {-local.y, local.x};
        }
        return {m_at.x + local.x, m_at.y + local.y};
    }

    QetFacing operator()(QetFacing facing) const {
        return static_cast<QetFacing>((static_cast<int>(facing) + m_quarters) % 4);
    }

  private:
    Point m_at;
    int m_quarters;
};

Polyline Ellipse(double x, double y, double width, double height, double startDegrees,
                 double spanDegrees, int sides) {
    const double cx = x + width / 2.0, cy = y + height / 2.0;
    Polyline points;
    for (int i = 0; i <= sides; ++i) {
        // Angles run counter-clockwise as seen, against the scene's y.
        const double angle = (startDegrees + spanDegrees * i / sides) * std::numbers::pi / 180.0;
        points.push_back({cx + width / 2.0 * std::cos(angle), cy - height / 2.0 * std::sin(angle)});
    }
    return points;
}

Polyline Box(double x, double y, double width, double height) {
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}};
}

bool IsFalse(const std::string& value) {
    return value == "false" || value == "0";
}

// The outline of one part of an element's description, in the element's coordinates;
// empty for a part that draws no outline (texts, terminals).
Polyline PartOutline(const XmlNode& part) {
    const auto n = [&](std::string_view key) { return Number(part, key); };
    if (part.name == "line") {
        return {{n("x1"), n("y1")}, {n("x2"), n("y2")}};
    }
    if (part.name == "rect") {
        return Box(n("x"), n("y"), n("width"), n("height"));
    }
    if (part.name == "ellipse") {
        return Ellipse(n("x"), n("y"), n("width"), n("height"), 0.0, 360.0, kEllipseSides);
    }
    if (part.name == "circle") {
        return Ellipse(n("x"), n("y"), n("diameter"), n("diameter"), 0.0, 360.0, kEllipseSides);
    }
    if (part.name == "arc") {
        const double span = n("angle");
        const int sides =
            std::max(2, static_cast<int>(std::ceil(std::abs(span) / 360.0 * kEllipseSides)));
        return Ellipse(n("x"), n("y"), n("width"), n("height"), n("start"), span, sides);
    }
    if (part.name == "polygon") {
        Polyline points;
        for (int i = 1; part.Attribute("x" + std::to_string(i)) != nullptr; ++i) {
            points.push_back({n("x" + std::to_string(i)), n("y" + std::to_string(i))});
        }
        if (points.size() > 2 && !IsFalse(part.AttributeOr("closed", "true"))) {
            points.push_back(points.front());
        }
        return points;
    }
    return {};
}

// A folio's shape (<shapes><shape type=...>), in scene coordinates.
Polyline ShapeOutline(const XmlNode& shape) {
    const auto n = [&](std::string_view key) { return Number(shape, key); };
    const std::string type = shape.AttributeOr("type", "");
    const double x1 = n("x1"), y1 = n("y1"), x2 = n("x2"), y2 = n("y2");
    if (type == "Line") {
        return {{x1, y1}, {x2, y2}};
    }
    if (type == "Rectangle") {
        return Box(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    }
    if (type == "Ellipse") {
        return Ellipse(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1),
                       0.0, 360.0, kEllipseSides);
    }
    Polyline points;
    if (const XmlNode* list = shape.Child("points")) {
        for (const XmlNode* point : list->Children("point")) {
            points.push_back({Number(*point, "x"), Number(*point, "y")});
        }
    }
    if (points.size() > 2 && !IsFalse(shape.AttributeOr("closed", "true"))) {
        points.push_back(points.front());
    }
    return points;
}

class FolioReader {
  public:
    FolioReader(const QetProject& project, int number)
        : m_project(project), m_folio(project.Folio(number)), m_objects(project.File()) {
        const std::string title = m_folio.AttributeOr("title", "");
        m_result.drawing.id =
            "qet-" + Digest(project.Title() + '\n' + title + '\n' + std::to_string(number));
        if (const XmlNode* elements = m_folio.Child("elements")) {
            for (const XmlNode* element : elements->Children("element")) {
                ReadElement(*element);
            }
        }
        if (const XmlNode* conductors = m_folio.Child("conductors")) {
            for (const XmlNode* conductor : conductors->Children("conductor")) {
                ReadConductor(*conductor);
            }
        }
        if (const XmlNode* shapes = m_folio.Child("shapes")) {
            for (const XmlNode* shape : shapes->Children("shape")) {
                AddOther(ShapeOutline(*shape), kShapeLayer, shape->line);
            }
        }
        ReadFrame();
    }

    QetFolioDrawing Result() {
        m_result.drawing.units = "m";
        m_result.drawing.objects = m_objects.Take();
        for (const auto& [what, part] : m_leftOut) {
            m_result.leftOut.push_back(std::to_string(part.count) + " " +
                                       (part.count == 1 ? what : part.plural));
        }
        return std::move(m_result);
    }

  private:
    static Polyline Metres(const Polyline& scene) {
        Polyline points;
        for (const Point& point : scene) {
            points.push_back({point.x * kMetresPerUnit, -point.y * kMetresPerUnit});
        }
        return points;
    }

    void AddOther(const Polyline& scene, const char* layer, int line) {
        if (scene.size() >= 2) {
            m_objects.Add(ObjectKind::Other, Metres(scene), layer, line);
        }
    }

    // What was left out, named as one of it; the name of more than one is `plural`, or
    // else the name with an "s".
    void LeaveOut(const std::string& what, std::size_t count = 1, const std::string& plural = {}) {
        if (count > 0) {
            m_leftOut[what].count += count;
            m_leftOut[what].plural = plural.empty() ? what + "s" : plural;
        }
    }

    void ReadElement(const XmlNode& element) {
        const std::string type = element.AttributeOr("type", "");
        const std::string uuid = element.AttributeOr("uuid", "");
        const Placement placement({Number(element, "x"), Number(element, "y")},
                                  static_cast<int>(Number(element, "orientation")));
        // The terminals as the folio lists them: where each reaches into the element.
        std::vector<Point> reaches;
        if (const XmlNode* terminals = element.Child("terminals")) {
            for (const XmlNode* terminal : terminals->Children("terminal")) {
                const QetFacing facing = FacingOf(terminal->AttributeOr("orientation", "2"));
                const Point reach{Number(*terminal, "x"), Number(*terminal, "y")};
                reaches.push_back(reach);
                const Point step = Step(facing, kTerminalReach);
                m_byNumber[terminal->AttributeOr("id", "")] = {
                    {placement({reach.x + step.x, reach.y + step.y}), placement(facing)},
                    uuid + "@" + terminal->AttributeOr("x", "") + "," +
                        terminal->AttributeOr("y", "") + "," +
                        terminal->AttributeOr("orientation", "")};
            }
        }
        LeaveOut("element text", CountTexts(element));
        const XmlNode* definition = m_project.Definition(type);
        if (definition == nullptr) {
            DrawMissing(element, placement, reaches, type);
            return;
        }
        if (const XmlNode* description = definition->Child("description")) {
            for (const XmlNode& part : description->children) {
                Polyline outline = PartOutline(part);
                for (Point& point : outline) {
                    point = placement(point);
                }
                AddOther(outline, kElementLayer, element.line);
                if (part.name == "terminal") {
                    const std::string terminalUuid = part.AttributeOr("uuid", "");
                    m_byUuid[uuid + "/" + terminalUuid] = {
                        {placement({Number(part, "x"), Number(part, "y")}),
                         placement(FacingOf(part.AttributeOr("orientation", "s")))},
                        uuid + "@" + terminalUuid};
                }
                if (part.name == "text" || part.name == "dynamic_text" || part.name == "input") {
                    LeaveOut("element text");
                }
            }
        }
    }

    static std::size_t CountTexts(const XmlNode& element) {
        std::size_t count = 0;
        if (const XmlNode* texts = element.Child("dynamic_texts")) {
            count += texts->Children("dynamic_elmt_text").size();
        }
        if (const XmlNode* inputs = element.Child("inputs")) {
            count += inputs->Children("input").size();
        }
        return count;
    }

    void DrawMissing(const XmlNode& element, const Placement& placement,
                     const std::vector<Point>& reaches, const std::string& type) {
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
        for (Point& point : box) {
            point = placement(point);
        }
        AddOther(box, kElementLayer, element.line);
        m_result.notes.push_back(m_project.File() + ":" + std::to_string(element.line) +
                                 ": element \"" + type +
                                 "\" has no definition in the project's collection; drawn as "
                                 "the box of its terminals");
    }

    // One end of a conductor: by the folio's number of the terminal, or by the uuids of
    // its element and of the terminal in the element's definition.
    struct End {
        QetDock dock;
        // What names the terminal across edits of the folio.
        std::string key;
    };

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
        if (first == nullptr || second == nullptr) {
            LeaveOut("conductor whose terminals are not on the folio", 1,
                     "conductors whose terminals are not on the folio");
            return;
        }
        std::vector<QetSegment> segments;
        for (const XmlNode* segment : conductor.Children("segment")) {
            segments.push_back({segment->AttributeOr("orientation", "") == "horizontal",
                                Number(*segment, "length")});
        }
        const std::optional<Polyline> stored =
            StoredConductorPath(first->dock.at, second->dock.at, segments);
        const Polyline path = WithoutRedundantPoints(
            stored ? *stored : DefaultConductorPath(first->dock, second->dock));
        if (path.size() < 2) {
            LeaveOut("conductor of no length", 1, "conductors of no length");
            return;
        }
        const std::string* uuid = conductor.Attribute("uuid");
        std::string id =
            "W-" +
            Digest(uuid != nullptr && !uuid->empty() ? *uuid : first->key + "|" + second->key);
        // Two conductors may not join the same terminals, but a file may still say so.
        while (!m_connectorIds.insert(id).second) {
            id += "+";
        }
        m_objects.AddWithId(ObjectKind::Connector, Metres(path), id, kConductorLayer,
                            conductor.line);
        if (!conductor.AttributeOr("num", "").empty()) {
            LeaveOut("conductor text");
        }
    }

    void ReadFrame() {
        const double columns = Number(m_folio, "cols", 17) * Number(m_folio, "colsize", 60);
        const double rows = Number(m_folio, "rows", 8) * Number(m_folio, "rowsize", 80);
        const double width = columns + kHeaderSize;
        const double height = rows + kHeaderSize;
        AddOther(Box(0.0, 0.0, width, height), kFrameLayer, m_folio.line);
        AddOther(Box(kHeaderSize, kHeaderSize, columns, rows), kFrameLayer, m_folio.line);
        AddOther(Box(0.0, height, width, kTitleBlockHeight), kFrameLayer, m_folio.line);
        if (const XmlNode* inputs = m_folio.Child("inputs")) {
            LeaveOut("free text", inputs->Children("input").size());
        }
    }

    const QetProject& m_project;
    const XmlNode& m_folio;
    ImportedObjects m_objects;
    std::map<std::string, End> m_byNumber;
    std::map<std::string, End> m_byUuid;
    std::set<std::string> m_connectorIds;
    struct LeftOut {
        std::size_t count = 0;
        std::string plural;
    };
    std::map<std::string, LeftOut> m_leftOut;
    QetFolioDrawing m_result;
};

}  // namespace

QetFolioDrawing ConvertQetFolio(const QetProject& project, int number) {
    return FolioReader(project, number).Result();
}

}  // namespace morvane::host
