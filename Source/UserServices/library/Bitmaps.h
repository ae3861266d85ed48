#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "platform/Picture.h"

namespace morvane {

// The library's bitmap resources.
inline constexpr std::uint16_t kGappingBitmapId = 30000;
inline constexpr std::uint16_t kGapBarBitmapId = 30001;
inline constexpr const char* kCommandBitmapName = "QELVORN417.GAPPING";

// 16x15: Gapping's picture, a connector broken where a line crosses it.
platform::Ref<platform::Picture> GappingBitmap();
// 16x15: GapBar's picture, a bar with its switch and its button.
platform::Ref<platform::Picture> GapBarBitmap();
// 16x16: the command's picture, a gap marked by its circle.
platform::Ref<platform::Picture> CommandBitmap();

// The 16 colours of a 16-colour bitmap (0xRRGGBB), in palette order.
const std::array<std::uint32_t, 16>& StandardPalette();

// A picture in those colours as a device-independent bitmap: the 40-byte info header
// (4 bits a pixel, 16 colours used), the palette as blue, green, red, 0, then the rows
// from the bottom up, two pixels a byte (the left one in the high half), each row padded
// to 4 bytes. Raises std::invalid_argument for a colour outside the palette.
std::vector<std::uint8_t> EncodeBitmap(const platform::Picture& picture);

}  // namespace morvane
