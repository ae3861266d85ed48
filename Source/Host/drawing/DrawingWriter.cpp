/*
 * Writes a drawing as JSON text, converting its lengths from metres to the drawing's own units on
 * the way. DrawingText lays out the outer object by hand to control the line breaks, and has
 * nlohmann's JSON library write each piece within it, which takes care of quoting and escaping.
 * EntryOf and SheetOf build the pieces for annotations and the sheet from converted copies. Many
 * optional members are left out when they hold their default, so a file names little more than
 * what differs from it.
 */
#include "Host/drawing/DrawingWriter.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "Host/drawing/DrawingFields.h"
#include "Host/drawing/DrawingUnits.h"

namespace morvane::host {

namespace {

const char* NameOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Connector:
            return "connector";
        case ObjectKind::Line:
            return "line";
        case ObjectKind::Other:
            break;
    }
    return "other";
}

// The names written here are the file's vocabulary, so changing one changes the format.
const char* NameOf(AnnotationKind kind) {
    switch (kind) {
        case AnnotationKind::Text:
            return "text";
        case AnnotationKind::Arc:
            return "arc";
        case AnnotationKind::Circle:
            return "circle";
        case AnnotationKind::Polygon:
            return "polygon";
        case AnnotationKind::Polyline:
            return "polyline";
        case AnnotationKind::Junction:
            return "junction";
        case AnnotationKind::NoConnect:
            break;
    }
    return "no-connect";
}

const char* NameOf(Fill fill) {
    return fill == Fill::Outline ? "outline" : fill == Fill::Background ? "background" : "none";
}

// The buffer fits the hash, six digits and the terminator, for channels up to 255: 255, 128, 0
// gives #ff8000.
std::string NameOf(const Colour& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

using ordered = nlohmann::ordered_json;

ordered PairOf(const Point& point) {
    return ordered::array({point.x, point.y});
}

// Left, bottom, upright and unrotated are the defaults and are not written, so a plain text has
// just its words, place and height.
void AddText(ordered& entry, const Annotation& text) {
    entry["text"] = text.text;
    entry["at"] = PairOf(text.at);
    entry["height"] = text.height;
    if (text.angle != 0.0) {
        entry["angle"] = text.angle;
    }
    if (text.align != HorizontalAlign::Left) {
        entry["align"] = text.align == HorizontalAlign::Centre ? "centre" : "right";
    }
    if (text.valign != VerticalAlign::Bottom) {
        entry["valign"] = text.valign == VerticalAlign::Centre ? "centre" : "top";
    }
    if (text.bold) {
        entry["bold"] = true;
    }
    if (text.italic) {
        entry["italic"] = true;
    }
    if (!text.font.empty()) {
        entry["font"] = text.font;
    }
}

// An arc is a circle with two angles more; polygons and polylines share the list of points, and
// only "kind" tells them apart.
void AddShape(ordered& entry, const Annotation& shape) {
    if (shape.kind == AnnotationKind::Arc || shape.kind == AnnotationKind::Circle) {
        entry["centre"] = PairOf(shape.at);
        entry["radius"] = shape.radius;
        if (shape.kind == AnnotationKind::Arc) {
            entry["start"] = shape.start;
            entry["end"] = shape.end;
        }
    } else {
        ordered points = ordered::array();
        for (const Point& point : shape.points) {
            points.push_back(PairOf(point));
        }
        entry["points"] = points;
    }
    if (shape.fill != Fill::None) {
        entry["fill"] = NameOf(shape.fill);
    }
    if (shape.fillColour) {
        entry["fillColour"] = NameOf(*shape.fillColour);
    }
}

// In the file's units, given by `unit`.
ordered EntryOf(Annotation annotation, const auto& unit) {
    // The annotation was taken by value, so converting its lengths in place leaves the drawing in
    // metres. This comes before any member is written, as the helpers below copy the numbers as
    // they find them.
    ForEachLength(annotation, [&unit](double& value) { value = unit(value); });
    ordered entry{{"kind", NameOf(annotation.kind)}};
    switch (annotation.kind) {
        case AnnotationKind::Text:
            AddText(entry, annotation);
            break;
        case AnnotationKind::Junction:
            entry["at"] = PairOf(annotation.at);
            // Zero stands for no diameter given, and is left out.
            if (annotation.diameter != 0.0) {
                entry["diameter"] = annotation.diameter;
            }
            break;
        case AnnotationKind::NoConnect:
            entry["at"] = PairOf(annotation.at);
            if (annotation.size != 0.0) {
                entry["size"] = annotation.size;
            }
            break;
        // Arcs, circles, polygons and polylines.
        default:
            AddShape(entry, annotation);
            break;
    }
    // Optional, so a stroke of 0 is still written when it was set, unlike a diameter or a size of
    // 0.
    if (annotation.stroke) {
        entry["stroke"] = *annotation.stroke;
    }
    if (annotation.colour) {
        entry["colour"] = NameOf(*annotation.colour);
    }
    if (!annotation.layer.empty()) {
        entry["layer"] = annotation.layer;
    }
    return entry;
}

// Works on its own copy, as EntryOf does. Paper, corner and size are written even when the texts
// are empty.
ordered SheetOf(Sheet sheet, const auto& unit) {
    ForEachLength(sheet, [&unit](double& value) { value = unit(value); });
    ordered entry{{"paper", sheet.paper},
                  {"corner", PairOf(sheet.corner)},
                  {"size", ordered::array({sheet.width, sheet.height})}};
    // Pointers to the strings of the local copy, which outlives the loop; the order here is their
    // order in the file.
    const std::pair<const char*, const std::string*> texts[] = {{"title", &sheet.title},
                                                                {"date", &sheet.date},
                                                                {"revision", &sheet.revision},
                                                                {"company", &sheet.company}};
    for (const auto& [key, text] : texts) {
        if (!text->empty()) {
            entry[key] = *text;
        }
    }
    if (!sheet.comments.empty()) {
        entry["comments"] = sheet.comments;
    }
    return entry;
}

}  // namespace

// The order of the steps is the order of the members in the file. "objects" is written even when
// there are none, the later members only when they hold something. A string that is not valid
// UTF-8 makes dump throw, and no text is returned.
std::string DrawingText(const Drawing& drawing) {
    // Metres inside, the drawing's own units in the file.
    const Unit own = DrawingUnit(drawing.units).value_or(Unit{});
    const auto unit = [&own](double metres) { return own.FromMetres(metres); };
    // One object a line, as the drawings people read and diff are laid out.
    ordered head{
        {"format", kDrawingFormat}, {"version", kDrawingVersion}, {"units", drawing.units}};
    if (!drawing.id.empty()) {
        head["id"] = drawing.id;
    }
    if (drawing.gap) {
        head["gap"] = unit(*drawing.gap);
    }
    std::string text = head.dump();
    // Takes off the head's closing brace so that the members below can follow it; the last line of
    // the text puts it back. The head always has members, so a comma may come next.
    text.pop_back();
    text += ",\n \"objects\": [";
    // Goes before each object and gains its comma after the first, so no comma trails the last one
    // and an empty list reads [].
    const char* separator = "\n  ";
    for (const DrawingItem& item : drawing.objects) {
        ordered points = ordered::array();
        for (const Point& point : item.points) {
            // With millimetres, a point at 0.05 m is written as 50.0.
            points.push_back(ordered::array({unit(point.x), unit(point.y)}));
        }
        // The ordered kind of JSON keeps its keys as they were added, so the id leads each line,
        // and gaps and layer come last.
        ordered object = {{"id", item.id}, {"kind", NameOf(item.kind)}, {"points", points}};
        if (!item.gaps.empty()) {
            ordered gaps = ordered::array();
            for (const Gap& gap : item.gaps) {
                gaps.push_back(
                    ordered::array({unit(gap.x1), unit(gap.y1), unit(gap.x2), unit(gap.y2)}));
            }
            object["gaps"] = gaps;
        }
        if (!item.layer.empty()) {
            object["layer"] = item.layer;
        }
        text += separator + object.dump();
        separator = ",\n  ";
    }
    text += "]";
    if (!drawing.annotations.empty()) {
        text += ",\n \"annotations\": [";
        separator = "\n  ";
        for (const Annotation& annotation : drawing.annotations) {
            text += separator + EntryOf(annotation, unit).dump();
            separator = ",\n  ";
        }
        text += "]";
    }
    if (drawing.sheet) {
        text += ",\n \"sheet\": " + SheetOf(*drawing.sheet, unit).dump();
    }
    if (!drawing.selection.empty()) {
        text += ",\n \"selection\": " + nlohmann::json(drawing.selection).dump();
    }
    // The key is quoted and escaped here, but the value goes in as it stands and so must be JSON
    // text already.
    for (const auto& [key, value] : drawing.others) {
        text += ",\n " + nlohmann::json(key).dump() + ": " + value;
    }
    text += "}\n";
    return text;
}

}  // namespace morvane::host
