#pragma once

#include <cstdint>
#include <string>

namespace morvane {

enum class StringId : std::int32_t {
    Caption = 101,
    SelectConnector = 102,
    PlaceGap = 103,
    RightClickToExit = 104,
    RightClickToReset = 105,
    HelpHint = 106,
    NoIntersections = 107,
    Heal = 108,
    BeginManualGap = 109,
    CompleteManualGap = 110,
};

// A text of the library's string table (language 1033); an unknown id raises 326.
std::string LoadResString(std::int32_t id);
inline std::string LoadResString(StringId id) {
    return LoadResString(static_cast<std::int32_t>(id));
}

}  // namespace morvane
