/*
 * Keeps the library's bitmaps, strings and version block as byte vectors in one table and looks
 * them up by type, name and language. Build fills the table at the first FindResource call, and it
 * stays unchanged from then on, which is why spans into it can be handed out. Stored names must
 * already be in the form Canonical produces, since only the requested name is converted before the
 * comparison.
 */
#include "library/Resources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "library/Bitmaps.h"
#include "library/VersionBlock.h"
#include "resources/StringTable.h"

namespace morvane {

namespace {

struct Resource {
    ResourceType type;
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::string Numbered(std::uint32_t id) {
    return "#" + std::to_string(id);
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// "#030000" and "#30000" are one name; names are kept in upper case.
std::optional<std::string> Canonical(std::string_view name) {
    // An empty name is refused here, before front() is called on it.
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.front() == '#') {
        std::uint32_t id = 0;
        const auto digits = name.substr(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // Refuses "#" with no digits, a number beyond 32 bits and trailing characters: "#12x"
        // stops at the x, short of the end, and gives nothing.
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        return Numbered(id);
    }
    std::string upper(name);
    // The unsigned char parameter matters, as std::toupper is undefined for negative values other
    // than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::vector<Resource> Build() {
    std::vector<Resource> resources;
    resources.push_back(
        {ResourceType::Bitmap, Numbered(kGappingBitmapId), EncodeBitmap(*GappingBitmap())});
    resources.push_back(
        {ResourceType::Bitmap, Numbered(kGapBarBitmapId), EncodeBitmap(*GapBarBitmap())});
    resources.push_back({ResourceType::Bitmap, kCommandBitmapName, EncodeBitmap(*CommandBitmap())});
    // Takes in each number from Caption to CompleteManualGap, so the two must stay the lowest and
    // highest string ids, with LoadResString able to answer those between.
    for (auto id = static_cast<std::int32_t>(StringId::Caption);
         id <= static_cast<std::int32_t>(StringId::CompleteManualGap); ++id) {
        resources.push_back({ResourceType::String, Numbered(static_cast<std::uint32_t>(id)),
                             Bytes(LoadResString(id))});
    }
    resources.push_back(
        {ResourceType::Version, kVersionResourceName, Bytes(VersionBlockText(LibraryVersion()))});
    return resources;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindResource(ResourceType type, std::string_view name,
                                                          std::uint16_t language) {
    static const std::vector<Resource> resources = Build();
    const auto canonical = Canonical(name);
    if (!canonical || (language != 0 && language != kResourceLanguage)) {
        return std::nullopt;
    }
    const auto found = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
        // The type is part of the key, so the same number may be used once per type.
        return r.type == type && r.name == *canonical;
    });
    if (found == resources.end()) {
        return std::nullopt;
    }
    return std::span<const std::uint8_t>(found->bytes);
}

}  // namespace morvane
