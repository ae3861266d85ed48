#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Point.h"

namespace morvane::host {

using platform::Point;

enum class AnnotationKind { Text, Arc, Circle, Polygon, Polyline, Junction, NoConnect };

// How a closed shape is filled: not at all, in its own colour, or in the colour that the
// theme gives the bodies of symbols.
enum class Fill { None, Outline, Background };

enum class HorizontalAlign { Left, Centre, Right };
// Bottom is the baseline of the last line.
enum class VerticalAlign { Top, Centre, Bottom };

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour&) const = default;
};

// Something shown with the drawing that takes no part in gapping: never crossed, never an
// obstacle, never gapped. Lengths are in metres, angles in radians, counter-clockwise.
// Which members count depends on the kind; the others keep their defaults.
struct Annotation {
    AnnotationKind kind = AnnotationKind::Text;
    // A text's anchor, an arc's or circle's centre, a junction's or no-connect's place.
    Point at;
    // A polygon's or polyline's vertices.
    std::vector<Point> points;

    // Text.
    std::string text;
    double height = 0.0;
    double angle = 0.0;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign valign = VerticalAlign::Bottom;
    bool bold = false;
    bool italic = false;
    // Empty for the painter's own.
    std::string font;

    // Arc and circle; an arc runs counter-clockwise from `start` to `end`.
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;

    // A junction's dot; 0 for the painter's own size.
    double diameter = 0.0;
    // The side of a no-connect cross; 0 for the painter's own size.
    double size = 0.0;

    // Arc, circle, polygon and polyline.
    Fill fill = Fill::None;
    // What an outline fill is filled with when it is not the outline's colour.
    std::optional<Colour> fillColour;

    // The theme's when unset.
    std::optional<double> stroke;
    std::optional<Colour> colour;
    // The layer of the foreign file it came from; empty when there was none.
    std::string layer;

    bool operator==(const Annotation&) const = default;
};

// The paper a drawing is laid out on, with its frame and title block.
struct Sheet {
    // "A4", "A3", "USLetter", "User", ...; only shown.
    std::string paper;
    // The paper's lower left corner and its size, in metres.
    Point corner;
    double width = 0.0;
    double height = 0.0;
    std::string title;
    std::string date;
    std::string revision;
    std::string company;
    std::vector<std::string> comments;

    bool operator==(const Sheet&) const = default;
};

// Calls `length` on every length of the annotation, to bring it into other units.
template <class Length>
void ForEachLength(Annotation& annotation, Length&& length) {
    length(annotation.at.x);
    length(annotation.at.y);
    for (Point& point : annotation.points) {
        length(point.x);
        length(point.y);
    }
    for (double* value :
         {&annotation.height, &annotation.radius, &annotation.diameter, &annotation.size}) {
        length(*value);
    }
    if (annotation.stroke) {
        length(*annotation.stroke);
    }
}

template <class Length>
void ForEachLength(Sheet& sheet, Length&& length) {
    for (double* value : {&sheet.corner.x, &sheet.corner.y, &sheet.width, &sheet.height}) {
        length(*value);
    }
}

}  // namespace morvane::host
