/*
 * Turns a unit's name into a ratio to the metre, converts lengths with it and prints them for
 * people. MetresPerUnit and CoordinateText both go through Unit, so a unit added to DrawingUnit
 * works in each of them.
 */
#include "Host/drawing/DrawingUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvane::host {

namespace {

// The finest step a drawing's numbers are shown to.
constexpr double kShownStepMetres = 1e-6;

}  // namespace

std::string CoordinateText(double metres, const Unit& unit) {
    const double value = unit.FromMetres(metres);
    if (!std::isfinite(value)) {
        return std::to_string(value);
    }
    // The fewest decimals whose last step is no longer than the shown step.
    const int decimals = std::max(
        0, static_cast<int>(std::ceil(std::log10(unit.ToMetres(1.0) / kShownStepMetres) - 1e-9)));
    // Fixed notation writes the largest double with 309 digits before the point, so this leaves
    // room for the sign, the point and the decimals.
    char buffer[400];
    char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
            .ptr;
    std::string text(buffer, static_cast<std::size_t>(end - buffer));
    // Without a point the zeros count: 100 shown with no decimals must not become 1. Otherwise
    // 0.080000 is cut to 0.08, and 2.000000 first to "2." and then to 2.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A tiny negative value, such as -1e-9 m, rounds to -0.000000 and is trimmed to -0.
    return text == "-0" ? "0" : text;
}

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
