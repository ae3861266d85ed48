#include "Host/drawing/DrawingUnits.h"

namespace morvane::host {

std::optional<Unit> DrawingUnit(std::string_view units) {
    if (units == "m") {
        return Unit{};
    }
    if (units == "mm") {
        return Unit{1.0, 1000.0};
    }
    if (units == "in") {
        return Unit{0.0254, 1.0};
    }
    return std::nullopt;
}

std::optional<double> MetresPerUnit(std::string_view units) {
    const std::optional<Unit> unit = DrawingUnit(units);
    return unit ? std::optional<double>(unit->ToMetres(1.0)) : std::nullopt;
}

void ToMetres(std::vector<DrawingItem>& items, const Unit& unit) {
    if (unit.times == 1.0 && unit.over == 1.0) {
        return;
    }
    const auto metres = [&unit](double value) { return unit.ToMetres(value); };
    for (DrawingItem& item : items) {
        for (Point& point : item.points) {
            point = Point{metres(point.x), metres(point.y)};
        }
        for (Gap& gap : item.gaps) {
            gap = Gap{metres(gap.x1), metres(gap.y1), metres(gap.x2), metres(gap.y2)};
        }
    }
}

}  // namespace morvane::host
