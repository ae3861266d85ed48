#pragma once

#include <filesystem>

namespace morvane::host {

// The libmorvane.so a program registers when none is named: the one installed beside
// the program (in the library folder of the same prefix), else the one built with it.
std::filesystem::path DefaultServerLibrary();

}  // namespace morvane::host
