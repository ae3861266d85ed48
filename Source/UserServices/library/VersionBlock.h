#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

// The library's version resource.
struct VersionBlock {
    std::array<std::uint16_t, 4> fileVersion;
    std::array<std::uint16_t, 4> productVersion;
    std::uint16_t language;
    std::uint16_t codePage;
    // The string entries in order; "OLESelfRegister" (empty) marks the file as
    // self-registering.
    std::vector<std::pair<std::string_view, std::string_view>> strings;

    bool SelfRegistering() const;
};

const VersionBlock& LibraryVersion();

// The block as JSON text:
//   {"fileVersion": [1, 0, 0, 0], "productVersion": [...], "language": 1033,
//    "codePage": 1200, "strings": {"CompanyName": "...", ..., "OLESelfRegister": ""}}
std::string VersionBlockText(const VersionBlock& block);

}  // namespace morvane
