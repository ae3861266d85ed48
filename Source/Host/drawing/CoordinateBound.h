#pragma once

#include <cmath>

namespace morvane::host {

// How far from the origin, in metres, any coordinate of a drawing may lie: far past any
// sheet, and near enough that every writer and painter can hold a coordinate, a difference
// of two and a size in millimetres or pixels (a DXF's fixed-point numbers, a picture's
// integer size) without running out of digits or overflowing.
constexpr double kFarthestMetres = 1e9;

// False for a coordinate beyond the bound, or no finite number.
inline bool WithinBound(double metres) {
    return std::abs(metres) <= kFarthestMetres;
}

}  // namespace morvane::host
