#pragma once

#include <cstdint>

#include "Engine/Sheet.h"
#include "command/GappingParts.h"

namespace morvane::bench {

// The scan without the sheet's index: every object of the sheet is tested against
// the bound connector as the command tests a candidate (its type, then the exact
// distance), and each crossing object's point is worked out. Answers the number of
// crossing objects.
std::int32_t WalkEveryObject(GappingParts& parts, const engine::Sheet& sheet);

}  // namespace morvane::bench
