#pragma once

#include "platform/Gap.h"
#include "platform/Point.h"

// The boxes that the command and gap-all test points against: a gap's, and an object's
// range where it has next to no extent.
namespace morvane {

// A range extent below this is widened by kRangeWidening on its high side.
inline constexpr double kDegenerateExtent = 0.0001;
inline constexpr double kRangeWidening = 0.001;

// `p` lies in the box spanned by the gap's ends, edges included, either order.
bool InGapBox(platform::Point p, const platform::Gap& gap);

// From `p` to the midpoint of the gap.
double MidpointDistance(platform::Point p, const platform::Gap& gap);

// Raises the high side of an extent narrower than kDegenerateExtent.
void WidenDegenerateRange(double xlo, double ylo, double& xhi, double& yhi);

}  // namespace morvane
