#pragma once

#include <string>

#include "library/TypeInfo.h"

namespace morvane::typeinfo {

// The type library as IDL text, for people who bind to the controls. Help strings are
// written as they stand, so "\n" in them stays the two characters.
std::string ExportIdl(const TypeLibrary& library);

}  // namespace morvane::typeinfo
