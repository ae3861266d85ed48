/*
 * Draws the parts of an element definition as polylines, fills and texts in scene coordinates.
 * PartOutline gives each part's shape in the element's own frame; DrawElementParts places its
 * points and derives the fill from the placed outline. QetElementPoints walks the same outlines
 * without placing them, so a change to what is drawn per part has to be made in both.
 */
#include "Host/convert/QetElementGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Host/convert/QetText.h"

namespace morvane::host {

namespace {

constexpr int kEllipseSides = 32;
// A letter stands about seven tenths of its font's size; a point is 1/72 inch, a scene
// unit 1/96.
constexpr double kLetterToEm = 0.7;
constexpr double kUnitsPerPoint = 96.0 / 72.0;

// Gives sides + 1 points, both ends included, on the ellipse inscribed in the box at (x, y). An
// arc is the same walk over a shorter span.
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

// The outline of one part, in the element's coordinates; empty for a part that draws no
// outline.
Polyline PartOutline(const XmlNode& part) {
    const auto n = [&](std::string_view key) { return QetNumber(part, key); };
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
        // Arcs keep the full ellipse's fineness: 90 degrees take 8 of the 32 sides. At least 2
        // sides keep a short arc bent, and the absolute value lets the span run either way.
        const int sides =
            std::max(2, static_cast<int>(std::ceil(std::abs(span) / 360.0 * kEllipseSides)));
        return Ellipse(n("x"), n("y"), n("width"), n("height"), n("start"), span, sides);
    }
    if (part.name == "polygon") {
        Polyline points;
        // Corners are numbered from x1 without gaps; the first missing number ends the polygon.
        for (int i = 1; part.Attribute("x" + std::to_string(i)) != nullptr; ++i) {
            points.push_back({n("x" + std::to_string(i)), n("y" + std::to_string(i))});
        }
        // A polygon is closed unless it says otherwise, by repeating its first point. Two points
        // stay a plain line.
        if (points.size() > 2 && !IsFalse(part.AttributeOr("closed", "true"))) {
            points.push_back(points.front());
        }
        return points;
    }
    return {};
}

// More than three points, as the repeated first one counts: a closed triangle has 4.
bool IsClosed(const Polyline& outline) {
    return outline.size() > 3 && outline.front() == outline.back();
}

std::optional<Colour> FillOf(const std::string& style) {
    return QetColour(QetStyleValue(style, "filling"));
}

bool IsDrawnText(const XmlNode& part) {
    return part.name == "text" && !part.AttributeOr("text", "").empty();
}

}  // namespace

// 9 points are 12 scene units of font size, and so letters 8.4 units high.
double QetLetterHeight(double points) {
    return points * kUnitsPerPoint * kLetterToEm;
}

Annotation QetSceneText(const std::string& text, Point at, double points, double degrees,
                        VerticalAlign valign, const std::string& font) {
    Annotation annotation;
    annotation.kind = AnnotationKind::Text;
    annotation.text = text;
    annotation.at = at;
    annotation.height = QetLetterHeight(points);
    // The sign turns clockwise degrees into counter-clockwise radians: 90 becomes -pi/2.
    annotation.angle = -degrees * std::numbers::pi / 180.0;
    annotation.valign = valign;
    annotation.font = font;
    return annotation;
}

// Parts are drawn in the definition's order, each fill going into the annotations ahead of the
// same part's text.
QetElementDrawing DrawElementParts(const XmlNode& description, const QetPlacement& placement) {
    QetElementDrawing drawing;
    for (const XmlNode& part : description.children) {
        Polyline outline = PartOutline(part);
        // Placed in place, so the fill and the outline below share the same scene points.
        for (Point& point : outline) {
            point = placement(point);
        }
        const std::string style = part.AttributeOr("style", "");
        const std::optional<Colour> fill = FillOf(style);
        // The fill copies the points, so it has to be made before the outline is moved away.
        if (fill && IsClosed(outline)) {
            Annotation filled;
            filled.kind = AnnotationKind::Polygon;
            // The repeated closing point is left off, since a polygon annotation closes by itself.
            filled.points.assign(outline.begin(), outline.end() - 1);
            filled.fill = Fill::Outline;
            filled.fillColour = fill;
            filled.colour = QetColour(QetStyleValue(style, "color"));
            drawing.annotations.push_back(std::move(filled));
        }
        if (outline.size() >= 2) {
            drawing.outlines.push_back(std::move(outline));
        }
        if (IsDrawnText(part)) {
            // A static text stands on its baseline and turns with its element.
            const Point at = placement({QetNumber(part, "x"), QetNumber(part, "y")});
            drawing.annotations.push_back(QetSceneText(
                part.AttributeOr("text", ""), at,
                QetNumber(part, "size", QetPointSize(part.AttributeOr("font", ""), 9.0)),
                QetNumber(part, "rotation") + 90.0 * placement.Quarters(), VerticalAlign::Bottom,
                QetFontFamily(part.AttributeOr("font", ""))));
            ++drawing.texts;
        }
    }
    return drawing;
}

// A filled rectangle counts 9: 5 points for its outline and 4 for its fill, which lacks the
// closing point. A text counts 1.
double QetElementPoints(const XmlNode& description) {
    double points = 0;
    for (const XmlNode& part : description.children) {
        const Polyline outline = PartOutline(part);
        points += static_cast<double>(outline.size());
        if (IsClosed(outline) && FillOf(part.AttributeOr("style", ""))) {
            points += static_cast<double>(outline.size() - 1);
        }
        points += IsDrawnText(part) ? 1.0 : 0.0;
    }
    return points;
}

}  // namespace morvane::host
