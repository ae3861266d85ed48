/*
 * Turns pictures drawn as rows of letters into picture objects, and encodes a picture as an
 * uncompressed 4-bit device-independent bitmap. The drawings go through FromRows to
 * PictureFromRows. EncodeBitmap works from a finished picture: it writes the header and the
 * palette, then looks up each pixel with PaletteIndex and packs the results. The palette it writes
 * and the one it searches are both StandardPalette, so the stored indices match the stored
 * colours. A colour without an exact match ends the encoding with an exception and no partial
 * result.
 */
#include "library/Bitmaps.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "resources/Pictures.h"

namespace morvane {

namespace {

constexpr std::string_view kGapping[] = {
    ".......kk.......", ".......kk.......", ".......kk.......", ".......kk.......",
    ".......kk.......", ".......kk.......", "nnnnn..kk..nnnnn", "nnnnn..kk..nnnnn",
    ".......kk.......", ".......kk.......", ".......kk.......", ".......kk.......",
    ".......kk.......", ".......kk.......", ".......kk.......",
};

constexpr std::string_view kGapBar[] = {
    "................", "................", "ssssssssssssssss", "swwwwwwwwwwwwwws",
    "swkkkkkwwnnnnnws", "swkwwGkwwnwwwnws", "swkGGwkwwnwGwnws", "swkwGwkwwnwwwnws",
    "swkkkkkwwnnnnnws", "swwwwwwwwwwwwwws", "ssssssssssssssss", "................",
    "................", "................", "................",
};

constexpr std::string_view kCommand[] = {
    ".......kk.......", ".......kk.......", ".......kk.......", ".....RRkkRR.....",
    "....R..kk..R....", "...R...kk...R...", "nnnR...kk...Rnnn", "nnnR...kk...Rnnn",
    "...R...kk...R...", "....R..kk..R....", ".....RRkkRR.....", ".......kk.......",
    ".......kk.......", ".......kk.......", ".......kk.......", ".......kk.......",
};

// N is deduced from the array, so the 15-row and 16-row drawings share this one function.
template <std::size_t N>
platform::Ref<platform::Picture> FromRows(const std::string_view (&rows)[N]) {
    return PictureFromRows(1, {std::begin(rows), std::end(rows)});
}

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 4;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Writes the lowest byte first whatever the machine's own byte order: 40 becomes 28 00 00 00 in
// hex.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// Only an exact match counts, with no search for the nearest colour: 0xFF0000 gives 9. The result
// is below 16, so it fits the half byte that EncodeBitmap gives it.
std::uint8_t PaletteIndex(std::uint32_t colour) {
    const auto& palette = StandardPalette();
    const auto found = std::find(palette.begin(), palette.end(), colour);
    if (found == palette.end()) {
        throw std::invalid_argument("colour outside the 16-colour palette");
    }
    return static_cast<std::uint8_t>(found - palette.begin());
}

}  // namespace

platform::Ref<platform::Picture> GappingBitmap() {
    return FromRows(kGapping);
}

platform::Ref<platform::Picture> GapBarBitmap() {
    return FromRows(kGapBar);
}

platform::Ref<platform::Picture> CommandBitmap() {
    return FromRows(kCommand);
}

const std::array<std::uint32_t, 16>& StandardPalette() {
    static constexpr std::array<std::uint32_t, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return palette;
}

std::vector<std::uint8_t> EncodeBitmap(const platform::Picture& picture) {
    const auto width = static_cast<std::uint32_t>(picture.Width());
    const auto height = static_cast<std::uint32_t>(picture.Height());
    // Rounds the row's bits up to whole 32-bit units, then counts bytes: 16 pixels give 95 / 32 *
    // 4 = 8 bytes, 17 pixels give 99 / 32 * 4 = 12.
    const std::uint32_t stride = (width * kBitsPerPixel + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    // A positive height tells readers of the format that the rows run from the bottom up, which
    // the loop over the rows must match.
    Put32(out, height);
    Put16(out, 1);
    Put16(out, kBitsPerPixel);
    Put32(out, 0);
    Put32(out, stride * height);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 0);
    for (std::uint32_t colour : StandardPalette()) {
        out.push_back(static_cast<std::uint8_t>(colour & 0xFF));
        out.push_back(static_cast<std::uint8_t>((colour >> 8) & 0xFF));
        out.push_back(static_cast<std::uint8_t>((colour >> 16) & 0xFF));
        out.push_back(0);
    }
    const auto& pixels = picture.Pixels();
    // The test comes before the decrement, so the unsigned counter stops at 0 without wrapping
    // into the body. A height of 15 visits rows 14 down to 0, and a height of 0 visits none.
    for (std::uint32_t row = height; row-- > 0;) {
        std::vector<std::uint8_t> line(stride, 0);
        for (std::uint32_t column = 0; column < width; ++column) {
            const std::uint8_t index = PaletteIndex(pixels[row * width + column]);
            // The OR relies on the line starting as zeros. Index 9 in column 0 makes 0x90, then
            // index 15 in column 1 makes 0x9F. An odd last pixel leaves the low half zero.
            line[column / 2] |= static_cast<std::uint8_t>(column % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

}  // namespace morvane
