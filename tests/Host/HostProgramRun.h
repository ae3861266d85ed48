#pragma once

#include <string>

#include "support/TempFolder.h"

// What the tests that run the morvane-host program share.
namespace morvane::host::testing {

using test::ReadFile;
using test::TempFolder;

// W1 runs along y = 0.1 and is crossed by W2 at x = 0.05, L1 at 0.1, W4 at 0.12 and
// W3 at 0.14; W2 runs along x = 0.05 and is crossed by W4 at y = 0.16 and 0.04.
inline const std::string kCrossings = MORVANE_SOURCE_DIR "/examples/crossings.json";

// One word for the shell, whatever it holds.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace morvane::host::testing
