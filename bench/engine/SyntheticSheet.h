#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Sheet.h"

namespace morvane::engine::bench {

// A drawing of a schematic's make: horizontal and vertical connectors that jog
// now and then, and short lines at any angle, spread evenly over a square with
// about one object a cell of `kPitch`.
inline constexpr double kPitch = 0.01;

struct SyntheticDrawing {
    platform::Ref<Sheet> sheet;
    double side = 0.0;
    double residentMB = 0.0;  // what building the sheet (without its index) took
};

// Built once per size and kept for the whole run.
const SyntheticDrawing& DrawingOf(std::size_t objects);

// A connector of `vertices` vertices that zigzags across a strip, and lines that
// cross it.
std::vector<Point> ZigzagConnector(std::size_t vertices);

}  // namespace morvane::engine::bench
