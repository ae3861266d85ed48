#pragma once

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// Gives a drawing made from a foreign file the half-width of gap that fits it (see
// batch::FittingHalfGap) as its own "gap", so that a converted sheet needs no setting;
// a drawing that holds its own keeps it.
void GiveFittingGap(Drawing& drawing);

}  // namespace morvane::host
