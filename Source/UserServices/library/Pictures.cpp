/*
 * Builds the button pictures from text drawings, one letter per pixel. The drawings are constant
 * rows of letters; PictureFromRows checks their shape, turns the letters into colours through the
 * palette and packs the pixels into a Picture. The two button functions gather such pictures into
 * image lists, built anew at each call.
 */
#include "library/Pictures.h"

#include <stdexcept>

namespace morvane {

namespace {

// The 16 colours of the standard palette, by letter.
std::uint32_t PaletteColour(char letter) {
    // Case matters: 'r' is the half-bright red 0x800000 and 'R' the full 0xFF0000. The dot gives
    // the same mask colour that PictureFromRows hands to the picture.
    switch (letter) {
        case '.':
            return kMaskColour;
        case 'k':
            return 0x000000;  // black
        case 'r':
            return 0x800000;  // maroon
        case 'g':
            return 0x008000;  // green
        case 'o':
            return 0x808000;  // olive
        case 'n':
            return 0x000080;  // navy
        case 'p':
            return 0x800080;  // purple
        case 't':
            return 0x008080;  // teal
        case 's':
            return 0x808080;  // grey
        case 'R':
            return 0xFF0000;
        case 'G':
            return 0x00FF00;
        case 'Y':
            return 0xFFFF00;
        case 'B':
            return 0x0000FF;
        case 'M':
            return 0xFF00FF;
        case 'C':
            return 0x00FFFF;
        case 'w':
            return 0xFFFFFF;
    }
    // A mistyped letter stops the picture from being built instead of becoming some default
    // colour.
    throw std::invalid_argument(std::string("no palette colour for '") + letter + "'");
}

// A wire healed: one unbroken line with a green tick above it.
constexpr std::string_view kHeal[] = {
    "...................", "...................", "..............G....", ".............GG....",
    "............GG.....", "...........GG......", "......G...GG.......", "......GG.GG........",
    ".......GGG.........", "........G..........", "...................", "nnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnn", "...................", "...................", "...................",
    "...................", "...................", "...................",
};

// A wire broken by a crossing line: a gap in the horizontal where the vertical passes.
constexpr std::string_view kGap[] = {
    ".........k.........", ".........k.........", ".........k.........", ".........k.........",
    ".........k.........", ".........k.........", ".........k.........", ".........k.........",
    ".........k.........", "nnnnnn...k...nnnnnn", "nnnnnn...k...nnnnnn", ".........k.........",
    ".........k.........", ".........k.........", ".........k.........", ".........k.........",
    ".........k.........", ".........k.........", ".........k.........",
};

// The gap picture greyed out.
constexpr std::string_view kGapDisabled[] = {
    ".........s.........", ".........s.........", ".........s.........", ".........s.........",
    ".........s.........", ".........s.........", ".........s.........", ".........s.........",
    ".........s.........", "ssssss...s...ssssss", "ssssss...s...ssssss", ".........s.........",
    ".........s.........", ".........s.........", ".........s.........", ".........s.........",
    ".........s.........", ".........s.........", ".........s.........",
};

// The parameter takes arrays of exactly 19 rows, so a drawing with a row too many or too few does
// not compile. The letters are not copied; the views still point at the string literals.
std::vector<std::string_view> Rows(const std::string_view (&rows)[19]) {
    return {std::begin(rows), std::end(rows)};
}

}  // namespace

platform::Ref<platform::Picture> PictureFromRows(std::int32_t number,
                                                 const std::vector<std::string_view>& rows) {
    const auto height = static_cast<std::int32_t>(rows.size());
    // The first row sets the width. The test for no rows is needed because front() on an empty
    // vector is undefined; such a picture is 0 by 0.
    const auto width = rows.empty() ? 0 : static_cast<std::int32_t>(rows.front().size());
    std::vector<std::uint32_t> pixels;
    // A drawing of 19 rows of 19 letters reserves 361 pixels.
    pixels.reserve(static_cast<std::size_t>(width * height));
    for (std::string_view row : rows) {
        // The pixels go into one flat list, row after row, so a shorter or longer row would shift
        // those below it.
        if (static_cast<std::int32_t>(row.size()) != width) {
            throw std::invalid_argument("picture rows differ in width");
        }
        for (char letter : row) {
            pixels.push_back(PaletteColour(letter));
        }
    }
    return std::make_shared<platform::Picture>(number, width, height, std::move(pixels),
                                               kMaskColour);
}

ImageList EnabledButtons() {
    // The numbers are given to the pictures themselves: 1 to the healed wire, 2 to the broken one.
    return ImageList({PictureFromRows(1, Rows(kHeal)), PictureFromRows(2, Rows(kGap))});
}

ImageList DisabledButtons() { return ImageList({PictureFromRows(1, Rows(kGapDisabled))}); }

}  // namespace morvane
