#pragma once

#include <vector>

#include "platform/Gap.h"

namespace morvane::host {

using platform::Gap;

using Gaps = std::vector<Gap>;

}  // namespace morvane::host
