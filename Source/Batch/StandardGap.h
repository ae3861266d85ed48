#pragma once

#include "Engine/Path.h"
#include "platform/Gap.h"

namespace morvane::batch {

// The command's standard gap on a connector: its half-width walked along the
// connector back from `first` and on from `last` (the same point for one crossing).
platform::Gap StandardGap(const engine::PathStations& stations, engine::Point first,
                          engine::Point last, double half);

}  // namespace morvane::batch
