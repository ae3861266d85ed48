#include "Host/drawing/DrawingWriter.h"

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

}  // namespace

std::string DrawingText(const Drawing& drawing) {
    using ordered = nlohmann::ordered_json;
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
    text.pop_back();
    text += ",\n \"objects\": [";
    const char* separator = "\n  ";
    for (const DrawingItem& item : drawing.objects) {
        ordered points = ordered::array();
        for (const Point& point : item.points) {
            points.push_back(ordered::array({unit(point.x), unit(point.y)}));
        }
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
    if (!drawing.selection.empty()) {
        text += ",\n \"selection\": " + nlohmann::json(drawing.selection).dump();
    }
    text += "}\n";
    return text;
}

}  // namespace morvane::host
