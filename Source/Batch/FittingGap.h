#pragma once

#include "Engine/Sheet.h"

namespace morvane::batch {

// The half-width of gap that fits a drawing, in metres: at each proper crossing, the
// connector the horizontal rule picks offers the room of its straight run (a stroke
// short of its corners and ends) and a third of the way to the nearest crossing beside
// it on that run, so that gaps one a crossing leave a half-width of wire between them.
// The size is what a fifth of the crossings offer at most (the rest offer more), rounded
// down to 0.05 mm, and kept between kLeastVisibleHalf and the standard gap; a drawing
// without crossings gets the standard gap.
double FittingHalfGap(engine::Sheet& sheet);

}  // namespace morvane::batch
