#include "resources/Pictures.h"

#include <stdexcept>

namespace morvane {

namespace {

// The 16 colours of the standard palette, by letter.
std::uint32_t PaletteColour(char letter) {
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
    throw std::invalid_argument(std::string("no palette colour for '") + letter + "'");
}

// The pictures below keep one row of pixels a line.
// clang-format off
// Cursor and button pictures sit on a framed white badge, so that beside the pointer
// they do not read as part of the drawing.
// A wire healed: whole where a line crosses it, with a tick.
constexpr std::string_view kHeal[] = {
    ".sssssssssssssssss.",
    "swwwwwwwwwwwwwwwwws",
    "swwwwwwwwkwwwwwggws",
    "swwwwwwwwkwwwwggwws",
    "swwwwwwwwkwgwggwwws",
    "swwwwwwwwkwgggwwwws",
    "swwwwwwwwkwwgwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swnnnnnnnnnnnnnnnws",
    "swnnnnnnnnnnnnnnnws",
    "swnnnnnnnnnnnnnnnws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwwwwwwwwwws",
    ".sssssssssssssssss.",
};

// A wire broken by a crossing line: a gap in the wire where the line passes.
constexpr std::string_view kGap[] = {
    ".sssssssssssssssss.",
    "swwwwwwwwwwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swnnnnwwwkwwwnnnnws",
    "swnnnnwwwkwwwnnnnws",
    "swnnnnwwwkwwwnnnnws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwkwwwwwwwws",
    "swwwwwwwwwwwwwwwwws",
    ".sssssssssssssssss.",
};

// The heal picture greyed out: the heal button while it is disabled.
constexpr std::string_view kHealDisabled[] = {
    ".sssssssssssssssss.",
    "swwwwwwwwwwwwwwwwws",
    "swwwwwwwwswwwwwssws",
    "swwwwwwwwswwwwsswws",
    "swwwwwwwwswswsswwws",
    "swwwwwwwwswssswwwws",
    "swwwwwwwwswwswwwwws",
    "swwwwwwwwswwwwwwwws",
    "swsssssssssssssssws",
    "swsssssssssssssssws",
    "swsssssssssssssssws",
    "swwwwwwwwswwwwwwwws",
    "swwwwwwwwswwwwwwwws",
    "swwwwwwwwswwwwwwwws",
    "swwwwwwwwswwwwwwwws",
    "swwwwwwwwswwwwwwwws",
    "swwwwwwwwswwwwwwwws",
    "swwwwwwwwwwwwwwwwws",
    ".sssssssssssssssss.",
};

// Gap styles, each a connector (navy) meeting a crossing line (black).
// A plain break.
constexpr std::string_view kStyleBreak[] = {
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    "nnnn...kk...nnnn",
    "nnnn...kk...nnnn",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
};

// A round hop over the crossing line.
constexpr std::string_view kStyleArcHop[] = {
    ".......kk.......",
    ".......kk.......",
    "......nnnn......",
    "....nnnnnnnn....",
    "...nnn.kk.nnn...",
    "...nn..kk..nn...",
    "..nnn..kk..nnn..",
    "nnnn...kk...nnnn",
    "nnn....kk....nnn",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
};

// A square bridge over the crossing line.
constexpr std::string_view kStyleBridge[] = {
    ".......kk.......",
    ".......kk.......",
    "...nnnnnnnnnn...",
    "...nnnnnnnnnn...",
    "...nn..kk..nn...",
    "...nn..kk..nn...",
    "...nn..kk..nn...",
    "nnnnn..kk..nnnnn",
    "nnnnn..kk..nnnnn",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
};

// A break closed by a bar at each end.
constexpr std::string_view kStyleEndBars[] = {
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    "....n..kk..n....",
    "....n..kk..n....",
    "....n..kk..n....",
    "nnnnn..kk..nnnnn",
    "nnnnn..kk..nnnnn",
    "....n..kk..n....",
    "....n..kk..n....",
    "....n..kk..n....",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
};

// A break marked by a circle.
constexpr std::string_view kStyleCircle[] = {
    ".......kk.......",
    ".......kk.......",
    ".....RRRRRR.....",
    "....R..kk..R....",
    "...R...kk...R...",
    "..R....kk....R..",
    "..R....kk....R..",
    "nnR....kk....Rnn",
    "nnR....kk....Rnn",
    "..R....kk....R..",
    "..R....kk....R..",
    "...R...kk...R...",
    "....R..kk..R....",
    ".....RRRRRR.....",
    ".......kk.......",
    ".......kk.......",
};

// A wide break between two chosen points.
constexpr std::string_view kStyleManual[] = {
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    "nnRR...kk...RRnn",
    "nnRR...kk...RRnn",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
};

// A pointed hop over the crossing line.
constexpr std::string_view kStyleVeeHop[] = {
    ".......kk.......",
    ".......kk.......",
    ".......nn.......",
    "......nnnn......",
    ".....nnkknn.....",
    "....nn.kk.nn....",
    "...nn..kk..nn...",
    "nnnn...kk...nnnn",
    "nnnn...kk...nnnn",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
};
// clang-format on

template <std::size_t N>
std::vector<std::string_view> Rows(const std::string_view (&rows)[N]) {
    return {std::begin(rows), std::end(rows)};
}

}  // namespace

platform::Ref<platform::Picture> PictureFromRows(std::int32_t number,
                                                 const std::vector<std::string_view>& rows) {
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = rows.empty() ? 0 : static_cast<std::int32_t>(rows.front().size());
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height));
    for (std::string_view row : rows) {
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
    return ImageList({PictureFromRows(1, Rows(kHeal)), PictureFromRows(2, Rows(kGap))});
}

ImageList DisabledButtons() {
    return ImageList({PictureFromRows(1, Rows(kHealDisabled))});
}

ImageList Styles() {
    return ImageList(
        {PictureFromRows(1, Rows(kStyleBreak)), PictureFromRows(2, Rows(kStyleArcHop)),
         PictureFromRows(3, Rows(kStyleBridge)), PictureFromRows(4, Rows(kStyleEndBars)),
         PictureFromRows(5, Rows(kStyleCircle)), PictureFromRows(6, Rows(kStyleManual)),
         PictureFromRows(7, Rows(kStyleVeeHop))});
}

}  // namespace morvane
