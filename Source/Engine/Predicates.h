#pragma once

#include "Engine/Point.h"

namespace morvane::engine {

// Where c lies from the directed line through a and b: 1 to the left, -1 to the
// right, 0 exactly on it. Exact for all finite inputs: a floating-point filter
// decides the clear cases, exact rational arithmetic the close ones.
int Orientation(Point a, Point b, Point c);

// Whether p lies on the closed segment from a to b (a == b: whether p == a). Exact.
bool OnSegment(Point a, Point b, Point p);

}  // namespace morvane::engine
