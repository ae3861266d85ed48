#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Host/drawing/Annotation.h"
#include "Host/drawing/DrawingSink.h"

namespace morvane::host {

// The refusal, naming the file, the annotation or the sheet and the field, of the first
// annotation whose place, a vertex or a size (a text's height, an arc's or circle's radius,
// a junction's diameter, a no-connect's side) lies beyond the coordinate bound (in metres),
// else of the sheet's corner or size beyond it; none when all lie within. The drawing reader
// and the importers refuse what is shown alike through it.
std::optional<std::string> ShownBeyondBound(const std::string& file,
                                            const std::vector<Annotation>& annotations,
                                            const std::optional<Sheet>& sheet);

// Refuses a drawing with a point or gap end of an object beyond the coordinate bound (in
// metres), then one that ShownBeyondBound refuses. The first in file order is named with its
// object and field.
void CheckExtent(const std::string& file, const DrawingSink& entries,
                 const std::vector<Annotation>& annotations, const std::optional<Sheet>& sheet);

}  // namespace morvane::host
