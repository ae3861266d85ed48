/*
 * Turns KiCad text settings into annotations that read horizontally or upward, still in
 * millimetres. SymbolText follows a probe box through the field's turn and the symbol's axes, then
 * reads the justification back from where the anchor lies on the result. SheetText keeps the given
 * justification and reduces the angle alone. Both start from Text, which leaves the angle to them.
 */
#include "Host/convert/KicadText.h"

#include <cmath>
#include <numbers>

namespace morvane::host {

namespace {

constexpr double kQuarter = std::numbers::pi / 2;

Annotation Text(const std::string& text, Point at, const KicadEffects& effects) {
    Annotation annotation;
    annotation.text = text;
    annotation.at = at;
    annotation.height = effects.size;
    annotation.bold = effects.bold;
    annotation.italic = effects.italic;
    annotation.align = effects.align;
    annotation.valign = effects.valign;
    return annotation;
}

// -1, 0 or 1: where `value` lies between `low` and `high`.
int SideOf(double value, double low, double high) {
    const double tolerance = (high - low) * 1e-6;
    return value <= low + tolerance ? -1 : value >= high - tolerance ? 1 : 0;
}

HorizontalAlign AlignOf(int side) {
    return side < 0   ? HorizontalAlign::Left
           : side > 0 ? HorizontalAlign::Right
                      : HorizontalAlign::Centre;
}

// Side -1 means the anchor is on the text's top edge. Text turned upright has its top towards
// smaller x, so x sides pass straight in; for horizontal text, y up, the caller negates the side.
VerticalAlign ValignOf(int side) {
    return side < 0 ? VerticalAlign::Top : side > 0 ? VerticalAlign::Bottom : VerticalAlign::Centre;
}

// Quarter turns counter-clockwise, 0 to 3, of an angle in degrees.
int Quarters(double degrees) {
    return static_cast<int>(((std::lround(degrees / 90.0) % 4) + 4) % 4);
}

}  // namespace

// With Left and Bottom, no field turn and a symbol turned a quarter (x axis to {0,1}, y axis to
// {-1,0}), the box spans x -1..0 and y 0..3: the text comes out upright, still Left and Bottom. A
// half turn gives x -3..0 and y -1..0, so Right and Top, horizontal.
Annotation SymbolText(const std::string& text, Point at, double degrees,
                      const KicadEffects& effects, const SymbolAxes& axes) {
    Annotation annotation = Text(text, at, effects);
    // The text's box about its anchor (any width and height do), as the justification puts it.
    constexpr double kWidth = 3.0;
    constexpr double kHeight = 1.0;
    const double x0 = effects.align == HorizontalAlign::Left     ? 0.0
                      : effects.align == HorizontalAlign::Centre ? -kWidth / 2
                                                                 : -kWidth;
    const double y0 = effects.valign == VerticalAlign::Bottom   ? 0.0
                      : effects.valign == VerticalAlign::Centre ? -kHeight / 2
                                                                : -kHeight;
    const bool upright = Quarters(degrees) % 2 == 1;
    double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
    for (const Point corner : {Point{x0, y0}, Point{x0 + kWidth, y0}, Point{x0, y0 + kHeight},
                               Point{x0 + kWidth, y0 + kHeight}}) {
        // The field's own quarter turn, then the symbol's axes.
        const Point turned = upright ? Point{-corner.y, corner.x} : corner;
        const double x = turned.x * axes.x.x + turned.y * axes.y.x;
        const double y = turned.x * axes.x.y + turned.y * axes.y.y;
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    }
    // A symbol turned a quarter takes its horizontal texts upright and the other way round.
    const bool swapped = std::abs(axes.x.y) > 0.5;
    // Two quarter turns cancel out, so the text is upright only when exactly one of field and
    // symbol is turned. Upright text runs along y, so the two axes trade roles.
    if (upright != swapped) {
        annotation.angle = kQuarter;
        annotation.align = AlignOf(SideOf(0.0, ylo, yhi));
        annotation.valign = ValignOf(SideOf(0.0, xlo, xhi));
    } else {
        annotation.align = AlignOf(SideOf(0.0, xlo, xhi));
        annotation.valign = ValignOf(-SideOf(0.0, ylo, yhi));
    }
    return annotation;
}

Annotation SheetText(const std::string& text, Point at, double degrees,
                     const KicadEffects& effects) {
    Annotation annotation = Text(text, at, effects);
    annotation.angle = Quarters(degrees) % 2 == 1 ? kQuarter : 0.0;
    return annotation;
}

}  // namespace morvane::host
