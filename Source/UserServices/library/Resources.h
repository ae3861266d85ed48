#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "library/ComServer.h"

namespace morvane {

enum class ResourceType : std::uint16_t {
    Bitmap = MV_RT_BITMAP,
    String = MV_RT_STRING,
    Version = MV_RT_VERSION,
};

inline constexpr std::uint16_t kResourceLanguage = 1033;
inline constexpr const char* kVersionResourceName = "#1";

// A resource embedded in the library: its bytes, which last as long as the library.
// `name` is "#" and a number ("#30000") or a name, either matched without regard to
// case; `language` is 1033 or 0 (any). Bitmaps are as EncodeBitmap writes them,
// strings their UTF-8 text, the version block its JSON text.
std::optional<std::span<const std::uint8_t>> FindResource(ResourceType type, std::string_view name,
                                                          std::uint16_t language);

}  // namespace morvane
