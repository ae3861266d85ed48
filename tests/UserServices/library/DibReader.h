#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace morvane::test {

// The fields of a device-independent bitmap that the tests look at, read independently
// of the library's writer.
struct Dib {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    // 0xRRGGBB, from the palette.
    std::vector<std::uint32_t> palette;
    // Row by row from the top, each pixel's colour from the palette.
    std::vector<std::uint32_t> pixels;
};

inline std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Reads a 4-bit bottom-up bitmap; raises when the bytes are too few for what they say.
inline Dib ReadDib(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 40) {
        throw std::runtime_error("shorter than an info header");
    }
    Dib dib;
    dib.headerSize = Read32(bytes, 0);
    dib.width = static_cast<std::int32_t>(Read32(bytes, 4));
    dib.height = static_cast<std::int32_t>(Read32(bytes, 8));
    dib.planes = Read16(bytes, 12);
    dib.bitCount = Read16(bytes, 14);
    dib.compression = Read32(bytes, 16);
    dib.coloursUsed = Read32(bytes, 32);
    const std::size_t paletteAt = dib.headerSize;
    const std::size_t pixelsAt = paletteAt + 4 * dib.coloursUsed;
    const std::size_t stride = (static_cast<std::size_t>(dib.width) * dib.bitCount + 31) / 32 * 4;
    if (dib.bitCount != 4 || bytes.size() != pixelsAt + stride * dib.height) {
        throw std::runtime_error("not a 4-bit bitmap of the size it states");
    }
    for (std::uint32_t i = 0; i < dib.coloursUsed; ++i) {
        const std::size_t at = paletteAt + 4 * i;
        dib.palette.push_back(bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at]);
    }
    for (std::int32_t row = dib.height - 1; row >= 0; --row) {
        for (std::int32_t column = 0; column < dib.width; ++column) {
            const std::uint8_t byte = bytes[pixelsAt + row * stride + column / 2];
            const std::uint8_t index = column % 2 == 0 ? byte >> 4 : byte & 0x0F;
            dib.pixels.push_back(dib.palette.at(index));
        }
    }
    return dib;
}

}  // namespace morvane::test
