/*
 * Writes a result code as 0x and eight zero-padded, upper-case hex digits.
 */
#include "library/loader/ServerError.h"

#include <cstdio>

namespace morvane::loader {

std::string ResultText(MvResult result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

}  // namespace morvane::loader
