#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/ComServer.h"

inline bool operator==(const MvGuid& a, const MvGuid& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.data4[i] != b.data4[i]) {
            return false;
        }
    }
    return true;
}

namespace morvane::registry {

// The braced, upper-case form: "{36195E24-1DD5-4626-8EB6-0D22E0CA1946}".
std::string GuidText(const MvGuid& guid);
// Reads the braced form, in either case; anything else answers nothing.
std::optional<MvGuid> ParseGuid(std::string_view text);

}  // namespace morvane::registry
