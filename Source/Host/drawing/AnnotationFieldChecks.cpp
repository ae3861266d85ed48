/*
 * Checks the fields read for annotations and for the sheet, and builds the drawing's own types
 * from them. The small helpers each take one kind of field and either return its value, return a
 * default where the field may be absent, or refuse it through Place under the field's name.
 * AnnotationOf picks the fields to look at by the annotation's kind, and SheetOf does the same
 * work for the paper and title block. Annotations are built in the file's units and need
 * AnnotationsToMetres afterwards, whereas a sheet leaves SheetOf already in metres.
 */
#include <cmath>
#include <string_view>

#include "Host/drawing/DrawingFieldChecks.h"
#include "Host/drawing/DrawingUnits.h"

namespace morvane::host {

namespace {

// One spelling and the enum value it stands for, held as an int so that a single table type and
// OneOf serve every enum.
struct Named {
    std::string_view name;
    int value;
};

// The value `field` names among `names`; `fallback` when the field is not there.
template <class Enum, std::size_t N>
Enum OneOf(const Place& place, const char* field, const TextField& text, const Named (&names)[N],
           Enum fallback) {
    if (!text.present) {
        return fallback;
    }
    // The comparison below is exact, so "Text" is refused where "text" is meant.
    const std::string& given = TextOf(place, field, text);
    std::string choices;
    for (std::size_t i = 0; i < N; ++i) {
        if (given == names[i].name) {
            return static_cast<Enum>(names[i].value);
        }
        // Lists the choices for the message while searching: with kFills it becomes "none",
        // "outline" or "background", the last joined by " or ".
        choices += (i == 0       ? ""
                    : i + 1 == N ? " or "
                                 : ", ") +
                   ("\"" + std::string(names[i].name)) + "\"";
    }
    // Nothing is returned after this, so the function counts on Refuse not coming back; the other
    // helpers do too, as they go on to use the value.
    place.Refuse(field, "must be " + choices + ", not \"" + given + "\"");
}

constexpr Named kKinds[] = {
    {"text", static_cast<int>(AnnotationKind::Text)},
    {"arc", static_cast<int>(AnnotationKind::Arc)},
    {"circle", static_cast<int>(AnnotationKind::Circle)},
    {"polygon", static_cast<int>(AnnotationKind::Polygon)},
    {"polyline", static_cast<int>(AnnotationKind::Polyline)},
    {"junction", static_cast<int>(AnnotationKind::Junction)},
    {"no-connect", static_cast<int>(AnnotationKind::NoConnect)},
};
constexpr Named kFills[] = {
    {"none", static_cast<int>(Fill::None)},
    {"outline", static_cast<int>(Fill::Outline)},
    {"background", static_cast<int>(Fill::Background)},
};
constexpr Named kAligns[] = {
    {"left", static_cast<int>(HorizontalAlign::Left)},
    {"centre", static_cast<int>(HorizontalAlign::Centre)},
    {"right", static_cast<int>(HorizontalAlign::Right)},
};
constexpr Named kValigns[] = {
    {"top", static_cast<int>(VerticalAlign::Top)},
    {"centre", static_cast<int>(VerticalAlign::Centre)},
    {"bottom", static_cast<int>(VerticalAlign::Bottom)},
};

// For required pairs: absence is refused here, not given a default.
Point PairOf(const Place& place, const char* field, const PairField& pair) {
    if (!pair.present) {
        place.Refuse(field, "missing");
    }
    if (!pair.wellTyped) {
        place.Refuse(field, "must be an array of 2 numbers");
    }
    return {pair.value[0], pair.value[1]};
}

// For required numbers; callers with an optional one test `present` themselves before coming here.
double NumberOf(const Place& place, const char* field, const NumberField& number) {
    if (!number.present) {
        place.Refuse(field, "missing");
    }
    if (!number.wellTyped) {
        place.Refuse(field, "must be a number");
    }
    return number.value;
}

double PositiveOf(const Place& place, const char* field, const NumberField& number) {
    const double value = NumberOf(place, field, number);
    // Written as a negation so that a NaN, which compares false with everything, is refused as
    // well as zero and negatives.
    if (!(value > 0.0)) {
        place.Refuse(field, "must be a number above 0");
    }
    return value;
}

double NotNegativeOf(const Place& place, const char* field, const NumberField& number) {
    if (!number.present) {
        // An absent length becomes 0, which for a junction's diameter or a no-connect's size means
        // the painter's own.
        return 0.0;
    }
    const double value = NumberOf(place, field, number);
    if (value < 0.0) {
        place.Refuse(field, "must be a number of 0 or more");
    }
    return value;
}

double AngleOf(const Place& place, const char* field, const NumberField& number) {
    // An absent angle is 0; no range is imposed, so negative angles and more than a full turn
    // pass.
    return number.present ? NumberOf(place, field, number) : 0.0;
}

bool FlagOf(const Place& place, const char* field, const FlagField& flag) {
    if (flag.present && !flag.wellTyped) {
        place.Refuse(field, "must be true or false");
    }
    // For an absent flag this is whatever value the field was left with.
    return flag.value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Marks a character that is no hex digit; ColourOf tests for a negative value.
    return -1;
}

std::optional<Colour> ColourOf(const Place& place, const char* field, const TextField& text) {
    if (!text.present) {
        return std::nullopt;
    }
    const std::string& given = TextOf(place, field, text);
    int digits[6] = {};
    // The length is settled first, so the loop below can read characters 1 to 6 without checking
    // again; it stops at the first bad digit.
    bool valid = given.size() == 7 && given[0] == '#';
    for (std::size_t i = 0; valid && i < 6; ++i) {
        digits[i] = HexDigit(given[i + 1]);
        valid = digits[i] >= 0;
    }
    if (!valid) {
        place.Refuse(field, "must be a colour as \"#rrggbb\", not \"" + given + "\"");
    }
    const auto channel = [&](int i) {
        // Two digits make a channel: "#1a2B3c" has the digits 1, 10, 2, 11, 3, 12 and gives 26, 43
        // and 60.
        return static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    };
    return Colour{channel(0), channel(1), channel(2)};
}

std::vector<Point> VerticesOf(const Place& place, const RowsField& rows, std::size_t least) {
    if (!rows.present) {
        place.Refuse("points", "missing");
    }
    if (!rows.isArray) {
        place.Refuse("points", "must be an array of [x, y] pairs");
    }
    RefuseRows(place, "points", rows);
    std::vector<Point> points;
    // The numbers lie flat, x and y in turn: 0, 0, 5, 0, 5, 5 gives (0,0), (5,0) and (5,5). The
    // bound is written as i + 1 because size() - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < rows.numbers.size(); i += 2) {
        points.push_back({rows.numbers[i], rows.numbers[i + 1]});
    }
    // The least count comes from the caller: 3 for a polygon, 2 for a polyline.
    if (points.size() < least) {
        place.Refuse("points", "needs at least " + std::to_string(least) + " points");
    }
    return points;
}

// The place and the height are required; angle, alignment and font may be absent, and then keep
// the defaults that Annotation has.
void TakeText(const Place& place, const AnnotationFields& entry, Annotation& text) {
    text.text = TextOf(place, "text", entry.text);
    text.at = PairOf(place, "at", entry.at);
    text.height = PositiveOf(place, "height", entry.height);
    text.angle = AngleOf(place, "angle", entry.angle);
    text.align = OneOf(place, "align", entry.align, kAligns, HorizontalAlign::Left);
    text.valign = OneOf(place, "valign", entry.valign, kValigns, VerticalAlign::Bottom);
    text.bold = FlagOf(place, "bold", entry.bold);
    text.italic = FlagOf(place, "italic", entry.italic);
    if (entry.font.present) {
        text.font = TextOf(place, "font", entry.font);
    }
}

void TakeShape(const Place& place, const AnnotationFields& entry, Annotation& shape) {
    switch (shape.kind) {
        case AnnotationKind::Arc:
            shape.start = NumberOf(place, "start", entry.start);
            shape.end = NumberOf(place, "end", entry.end);
            // An arc needs its two angles and then all that a circle needs.
            [[fallthrough]];
        case AnnotationKind::Circle:
            shape.at = PairOf(place, "centre", entry.centre);
            shape.radius = PositiveOf(place, "radius", entry.radius);
            break;
        case AnnotationKind::Polygon:
            shape.points = VerticesOf(place, entry.points, 3);
            break;
        case AnnotationKind::Polyline:
            shape.points = VerticesOf(place, entry.points, 2);
            break;
        default:
            // Leaves before the fill is read, which only the four shapes above have.
            return;
    }
    // Reached by open shapes too, so an arc or a polyline may carry a fill.
    shape.fill = OneOf(place, "fill", entry.fill, kFills, Fill::None);
    shape.fillColour = ColourOf(place, "fillColour", entry.fillColour);
}

}  // namespace

// Builds one annotation, with `index` telling Place which entry a refusal is about. Fields that
// the kind does not use are not looked at, so a radius on a text raises nothing. Lengths come back
// as the file gives them.
Annotation AnnotationOf(const std::string& file, const AnnotationFields& entry, std::size_t index) {
    const Place place(file, "annotations", index);
    if (!entry.isObject) {
        place.Refuse("annotations", "each annotation must be a JSON object");
    }
    // Has to be asked before OneOf, which would quietly take an absent kind for a text.
    if (!entry.kind.present) {
        place.Refuse("kind", "missing");
    }
    Annotation annotation;
    annotation.kind = OneOf(place, "kind", entry.kind, kKinds, AnnotationKind::Text);
    switch (annotation.kind) {
        case AnnotationKind::Text:
            TakeText(place, entry, annotation);
            break;
        case AnnotationKind::Junction:
            annotation.at = PairOf(place, "at", entry.at);
            annotation.diameter = NotNegativeOf(place, "diameter", entry.diameter);
            break;
        case AnnotationKind::NoConnect:
            annotation.at = PairOf(place, "at", entry.at);
            annotation.size = NotNegativeOf(place, "size", entry.size);
            break;
        default:
            TakeShape(place, entry, annotation);
            break;
    }
    // Tested here because NotNegativeOf turns an absent field into 0. Left unset, the stroke is
    // the theme's; a given 0 stays a width of 0.
    if (entry.stroke.present) {
        annotation.stroke = NotNegativeOf(place, "stroke", entry.stroke);
    }
    annotation.colour = ColourOf(place, "colour", entry.colour);
    if (entry.layer.present) {
        annotation.layer = TextOf(place, "layer", entry.layer);
    }
    return annotation;
}

// Builds the sheet in the file's units and brings it to metres in one step at the end; converting
// any length earlier would scale it twice.
Sheet SheetOf(const Place& place, const ReadField<SheetFields>& field, const Unit& unit) {
    const SheetFields& fields = field.value;
    if (!fields.isObject) {
        place.Refuse("sheet", "must be a JSON object");
    }
    Sheet sheet;
    sheet.paper = TextOf(place, "sheet.paper", fields.paper);
    sheet.corner = PairOf(place, "sheet.corner", fields.corner);
    const Point size = PairOf(place, "sheet.size", fields.size);
    // The size is judged in metres, so a width so small that it becomes 0 on conversion is refused
    // too, as is a NaN.
    if (!(unit.ToMetres(size.x) > 0.0) || !(unit.ToMetres(size.y) > 0.0)) {
        place.Refuse("sheet.size", "must be a width and a height above 0");
    }
    sheet.width = size.x;
    sheet.height = size.y;
    // Title block entries may be absent and are then empty; one that is there still goes through
    // TextOf.
    const auto optional = [&](const char* name, const TextField& text) {
        return text.present ? TextOf(place, name, text) : std::string();
    };
    sheet.title = optional("sheet.title", fields.title);
    sheet.date = optional("sheet.date", fields.date);
    sheet.revision = optional("sheet.revision", fields.revision);
    sheet.company = optional("sheet.company", fields.company);
    if (fields.comments.present) {
        if (!fields.comments.wellTyped) {
            place.Refuse("sheet.comments", "must be an array of strings");
        }
        for (std::size_t i = 0; i < fields.comments.value.size(); ++i) {
            // Names the single entry, such as "sheet.comments[2]", so that a refusal points at it.
            // The string must be a variable, as its characters are passed on by pointer.
            const std::string name = "sheet.comments[" + std::to_string(i) + "]";
            sheet.comments.push_back(TextOf(place, name.c_str(), fields.comments.value[i]));
        }
    }
    ForEachLength(sheet, [&unit](double& value) { value = unit.ToMetres(value); });
    return sheet;
}

void AnnotationsToMetres(std::vector<Annotation>& annotations, const Unit& unit) {
    // With both factors 1 the conversion changes nothing, so the walk over every vertex is spared.
    if (unit.times == 1.0 && unit.over == 1.0) {
        return;
    }
    for (Annotation& annotation : annotations) {
        // ForEachLength leaves out `angle`, `start` and `end`, which must not be scaled. Nothing
        // marks an annotation as converted, so a second call with the same unit would scale it
        // again.
        ForEachLength(annotation, [&unit](double& value) { value = unit.ToMetres(value); });
    }
}

}  // namespace morvane::host
