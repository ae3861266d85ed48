#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs morvane-host with these arguments, its output caught in files of `folder`.
inline Outcome RunHost(const std::vector<std::string>& arguments, const TempFolder& folder) {
    std::string command = Quoted(MORVANE_HOST_PROGRAM);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    const auto out = folder / "out.txt";
    const auto err = folder / "err.txt";
    command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return outcome;
}

}  // namespace morvane::host::testing
