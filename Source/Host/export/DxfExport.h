#pragma once

#include <string>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// The drawing as an ASCII DXF (R2000) in its own units, named in $INSUNITS: each
// connector as light polylines broken at its gaps on the layer it came from or on
// CONNECTORS, lines on LINES and other objects on OTHER unless they came with a layer.
// `file` may be "-", standard output; otherwise it appears whole or not at all. Raises
// std::runtime_error naming the file.
void WriteDxf(const Drawing& drawing, const std::string& file);

}  // namespace morvane::host
