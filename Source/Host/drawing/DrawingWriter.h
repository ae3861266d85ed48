#pragma once

#include <string>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// The drawing as its file holds it: one object a line, in the drawing's own units.
std::string DrawingText(const Drawing& drawing);

}  // namespace morvane::host
