#pragma once

#include <string>

#include "Host/drawing/DrawingSink.h"

namespace morvane::host {

// Refuses a drawing whose extent, the width or the height of what its points and gaps
// cover, is not a finite number, although every coordinate is: the engine and the SVG
// measure with differences of coordinates. The point or gap end that first makes it so, in
// file order, is named with its object and field.
void CheckExtent(const std::string& file, const DrawingSink& entries);

}  // namespace morvane::host
