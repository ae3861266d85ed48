#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/ImageList.h"

namespace morvane {

// Light grey: the transparent colour of every picture.
inline constexpr std::uint32_t kMaskColour = 0xC0C0C0;

// Builds a picture from rows of palette letters of the 16-colour palette
// ('.' is the mask colour).
platform::Ref<platform::Picture> PictureFromRows(std::int32_t number,
                                                 const std::vector<std::string_view>& rows);

// 19x19: 1 heal, 2 gap.
ImageList EnabledButtons();
// 19x19: the heal button's picture while it is disabled.
ImageList DisabledButtons();
// 16x16: seven gap styles for the bar's style picker.
ImageList Styles();

}  // namespace morvane
