#pragma once

#include <vector>

#include "Host/drawing/Annotation.h"

namespace morvane::host {

// A sheet's frame (a border 10 mm in, its zones numbered and lettered every 50 mm) and its
// title block in the lower right corner, as annotations on the "worksheet" layer.
std::vector<Annotation> SheetFrame(const Sheet& sheet);

}  // namespace morvane::host
