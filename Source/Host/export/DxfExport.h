#pragma once

#include <string>

#include "Host/drawing/Drawing.h"
#include "Host/export/PictureOptions.h"

namespace morvane::host {

// The drawing as an ASCII DXF (R2000) in its own units, named in $INSUNITS: each
// connector as light polylines broken at its gaps on the layer it came from or on
// CONNECTORS, lines on LINES and other objects on OTHER unless they came with a layer.
// In the arc and square styles each hop over a crossed gap is a light polyline of its
// own on its connector's layer, from the end of one piece to the start of the next:
// its half circles as bulges, its rectangle as vertices. `file` may be "-", standard
// output; otherwise it appears whole or not at all. Raises std::runtime_error naming
// the file.
void WriteDxf(const Drawing& drawing, const PictureOptions& options, const std::string& file);

}  // namespace morvane::host
