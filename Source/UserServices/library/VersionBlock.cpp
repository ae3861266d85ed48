/*
 * Holds the library's version data as a constant block and writes such a block as compact JSON
 * text. The strings stay a list of pairs up to the conversion, so their order is kept.
 */
#include "library/VersionBlock.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace morvane {

bool VersionBlock::SelfRegistering() const {
    // Only the presence of the key counts; its value is not looked at.
    return std::any_of(strings.begin(), strings.end(),
                       [](const auto& entry) { return entry.first == "OLESelfRegister"; });
}

const VersionBlock& LibraryVersion() {
    static const VersionBlock block{
        {1, 0, 0, 0},
        {1, 0, 0, 0},
        1033,
        1200,
        {
            {"CompanyName", "Ostrel Velmara"},
            {"FileDescription", "Adds or removes 'gaps' in a connector object."},
            {"FileVersion", "1.0.0.0"},
            {"InternalName", "Morvane"},
            {"OriginalFilename", "libmorvane.so"},
            {"ProductName", "Morvane"},
            {"ProductVersion", "1.0.0.0"},
            {"OLESelfRegister", ""},
        }};
    return block;
}

std::string VersionBlockText(const VersionBlock& block) {
    // Ordered, so that the text keeps the block's order.
    nlohmann::ordered_json strings = nlohmann::ordered_json::object();
    // Starting from an object makes an empty list come out as {} rather than null. Should a key
    // occur twice, the later value replaces the earlier one.
    for (const auto& [key, value] : block.strings) {
        strings[std::string(key)] = value;
    }
    const nlohmann::ordered_json text = {
        {"fileVersion", block.fileVersion},
        {"productVersion", block.productVersion},
        {"language", block.language},
        {"codePage", block.codePage},
        {"strings", strings},
    };
    // Without an indent argument, dump writes everything on one line.
    return text.dump();
}

}  // namespace morvane
