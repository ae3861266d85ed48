#pragma once

#include <string>
#include <vector>

#include "Host/drawing/Annotation.h"
#include "Host/drawing/DrawingSink.h"

namespace morvane::host {

// Refuses a drawing with a point or gap end of an object, or the place, a vertex or a size
// of an annotation, beyond the coordinate bound (in metres). The first in file order is named
// with its object and field.
void CheckExtent(const std::string& file, const DrawingSink& entries,
                 const std::vector<Annotation>& annotations);

}  // namespace morvane::host
