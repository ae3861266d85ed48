/*
 * Holds the built-in colour themes and decides which colour an annotation gets in one of them. Of
 * tries the sources in a fixed order and falls back to the theme's annotation colour; FillOf
 * settles the fills that have a colour of their own and leaves the rest to Of. ThemeNamed hands
 * out copies, ScreenTheme one shared object.
 */
#include "Host/export/Theme.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morvane::host {

namespace {

// Layer names the importers give what KiCad colours by its role.
constexpr std::array<std::pair<std::string_view, QRgb>, 16> kKicadLayers = {{
    {"reference", 0x006464},
    {"value", 0x006464},
    {"fields", 0x840084},
    {"pin_name", 0x006464},
    {"pin_number", 0xa90000},
    {"pin", 0x840000},
    {"component_outline", 0x840000},
    {"label_local", 0x0f0f0f},
    {"label_global", 0x840000},
    {"label_hier", 0x725600},
    {"notes", 0x0000c2},
    {"sheet", 0x840084},
    {"sheet_label", 0x725600},
    {"junction", 0x009600},
    {"no_connect", 0x000084},
    {"worksheet", 0x840000},
}};

QColor FromColour(const Colour& colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

// A colour that would vanish on the background (white on white, as CAD files give their
// default colour) is drawn in the theme's annotation colour.
bool Vanishes(const QColor& colour, const QColor& background) {
    // The distance is the sum of the three channel differences. White on the kicad background
    // gives 10 + 11 + 16 = 37 and vanishes; a grey 16 below white in each channel gives 48 on
    // white and stays.
    const auto distance = std::abs(colour.red() - background.red()) +
                          std::abs(colour.green() - background.green()) +
                          std::abs(colour.blue() - background.blue());
    return distance < 48;
}

Theme Screen() {
    return {.background = QColor(0xff, 0xff, 0xff),
            .connector = QColor(0x1f, 0x3a, 0x93),
            .line = QColor(0x55, 0x55, 0x55),
            .other = QColor(0xa0, 0xa0, 0xa0),
            .label = QColor(0x20, 0x20, 0x20),
            .annotation = QColor(0x40, 0x40, 0x40),
            .body = QColor(0xf6, 0xf4, 0xe4)};
}

Theme Kicad() {
    return {.background = QColor(0xf5, 0xf4, 0xef),
            .connector = QColor(0x00, 0x96, 0x00),
            .line = QColor(0x00, 0x00, 0x84),
            .other = QColor(0x84, 0x00, 0x00),
            .label = QColor(0x0f, 0x0f, 0x0f),
            .annotation = QColor(0x84, 0x00, 0x00),
            .body = QColor(0xff, 0xff, 0xc2)};
}

Theme Print() {
    const QColor black(0, 0, 0);
    return {.background = QColor(0xff, 0xff, 0xff),
            .connector = black,
            .line = black,
            .other = black,
            .label = black,
            .annotation = black,
            .body = QColor(0xff, 0xff, 0xff),
            .monochrome = true};
}

}  // namespace

QColor Theme::Of(const Annotation& annotation) const {
    if (monochrome) {
        return this->annotation;
    }
    if (annotation.colour) {
        const QColor own = FromColour(*annotation.colour);
        return Vanishes(own, background) ? this->annotation : own;
    }
    // Junctions take the connector colour before the layer table is looked at, so that they match
    // the lines they join in every coloured theme.
    if (annotation.kind == AnnotationKind::Junction) {
        return connector;
    }
    for (const auto& [layer, rgb] : kKicadLayers) {
        if (annotation.layer == layer) {
            // The table's values have a zero alpha byte; fromRgb ignores it and gives an opaque
            // colour.
            return QColor::fromRgb(rgb);
        }
    }
    return this->annotation;
}

QColor Theme::FillOf(const Annotation& annotation) const {
    // This comes before the monochrome test, so symbol bodies in the print theme are filled white,
    // not black.
    if (annotation.fill == Fill::Background) {
        return body;
    }
    if (annotation.fillColour && !monochrome) {
        return FromColour(*annotation.fillColour);
    }
    return Of(annotation);
}

std::optional<Theme> ThemeNamed(std::string_view name) {
    if (name == "screen") {
        return ScreenTheme();
    }
    if (name == "kicad") {
        return Kicad();
    }
    if (name == "print") {
        return Print();
    }
    return std::nullopt;
}

const Theme& ScreenTheme() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Theme theme = Screen();
    return theme;
}

}  // namespace morvane::host
