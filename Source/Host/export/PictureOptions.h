#pragma once

#include <span>

#include "Engine/DynamicDisplay.h"
#include "Host/export/Theme.h"

namespace morvane::host {

// How a gap crossed by something else is drawn: the connector interrupted, a half
// circle hopping over the crossing, or a rectangular hop.
enum class GapStyle { Gap, Arc, Square };

// Where hops bulge: up from the more horizontal connectors and left from the more
// vertical, or down and right.
enum class HopSide { UpOrLeft, DownOrRight };

struct PictureOptions {
    GapStyle style = GapStyle::Gap;
    HopSide hopSide = HopSide::UpOrLeft;
    // Each connector's id beside its first segment.
    bool labels = false;
    // The connector stroke in millimetres of the drawing; lines and other objects are
    // drawn thinner.
    double strokeMillimetres = 0.25;
    // The resolution of a PNG.
    double dpi = 300.0;
    Theme theme = ScreenTheme();
};

}  // namespace morvane::host
