/*
 * Works out the colour for an AutoCAD index. AciColour picks the range: a table for 1 to 9, hue,
 * saturation and value for 10 to 249, and a row of greys for 250 to 255. FromHsv does the
 * arithmetic of the middle range.
 */
#include "Host/convert/AciColour.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace morvane::host {

namespace {

Colour FromHsv(double hue, double saturation, double value) {
    // c is the gap between the strongest and the weakest channel, x the middle channel, and m the
    // amount added to all three. Hue 30 at saturation and value 1 gives c = 1, x = 0.5, m = 0, and
    // so 255, 128, 0.
    const double c = value * saturation;
    const double h = hue / 60.0;
    const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const double m = value - c;
    const auto channel = [m](double v) {
        return static_cast<std::uint8_t>(std::lround((v + m) * 255));
    };
    return {channel(r), channel(g), channel(b)};
}

}  // namespace

std::optional<Colour> AciColour(int index) {
    // The nine named colours; 7 is white on a dark screen and black on paper.
    constexpr std::array<Colour, 10> kNamed = {{{0, 0, 0},
                                                {255, 0, 0},
                                                {255, 255, 0},
                                                {0, 255, 0},
                                                {0, 255, 255},
                                                {0, 0, 255},
                                                {255, 0, 255},
                                                {255, 255, 255},
                                                {128, 128, 128},
                                                {192, 192, 192}}};
    constexpr std::array<std::uint8_t, 6> kGreys = {51, 91, 132, 173, 214, 255};
    // Slot 0 of the table only pads it, so that the index needs no shift.
    if (index >= 1 && index <= 9) {
        return kNamed[static_cast<std::size_t>(index)];
    }
    if (index >= 10 && index <= 249) {
        // Twenty-four hues, each in five shades of full and of half saturation.
        constexpr std::array<double, 5> kValues = {1.0, 0.65, 0.5, 0.3, 0.15};
        // Index 34 gives hue 2, which is 30 degrees, and shade 4: even, so full saturation, at
        // value kValues[2] = 0.5. The result is 128, 64, 0.
        const int hue = index / 10 - 1;
        const int shade = index % 10;
        return FromHsv(hue * 15.0, shade % 2 == 0 ? 1.0 : 0.5,
                       kValues[static_cast<std::size_t>(shade / 2)]);
    }
    if (index >= 250 && index <= 255) {
        const std::uint8_t grey = kGreys[static_cast<std::size_t>(index - 250)];
        return Colour{grey, grey, grey};
    }
    return std::nullopt;
}

}  // namespace morvane::host
