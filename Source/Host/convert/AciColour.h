#pragma once

#include <optional>

#include "Host/drawing/Annotation.h"

namespace morvane::host {

// A colour of AutoCAD's index (1 to 255) as red, green and blue; none for 0 (by block),
// 256 (by layer) or another number.
std::optional<Colour> AciColour(int index);

}  // namespace morvane::host
