#pragma once

#include <variant>

#include "Engine/Point.h"
#include "Engine/Shape.h"

namespace morvane::engine {

class Path;

// What an engine geometry is, for the geometry algorithms: a point, a path (a
// polyline or a line) or an ellipse outline. The path is borrowed from its owner.
using GeometryView = std::variant<Point, const Path*, CircleShape>;

}  // namespace morvane::engine
