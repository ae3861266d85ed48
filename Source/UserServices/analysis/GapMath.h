#pragma once

#include <cstdint>
#include <vector>

#include "platform/Gap.h"

// The command's arithmetic that needs no engine.
namespace morvane {

// Half of a standard gap: from the crossing point to each end.
inline constexpr double kHalfGap = platform::kStandardHalfGap;
// The two size values of a marker circle.
inline constexpr double kMarkerSize = 0.006;
// The library's own quarter and half circle: deliberately these decimals, not pi/2 and pi.
inline constexpr double kQuarterCircle = 1.5707963;
inline constexpr double kHalfCircle = 3.1415927;
// Where the nearest-object search starts when there is no crossing object.
inline constexpr double kNoObjectDistance = 100000.0;
// At a right angle to `angle`: angle - K above 0, angle + K at or below 0.
double PerpendicularTo(double angle);

// Keeps a list of 1-based orphan indices in step with a store from which gap
// `removed` has just gone: it leaves the list, and indices above it move down one.
void ForgetRemovedGap(std::vector<std::int32_t>& orphans, std::int32_t removed);

}  // namespace morvane
