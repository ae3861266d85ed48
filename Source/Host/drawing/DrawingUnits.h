#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// A length unit as the ratio of a metre: metres = value * times / over. Millimetres are
// divided by 1000 rather than multiplied by 0.001, so that 134.62 mm is 0.13462 m to the
// last bit, as it would be written by hand.
struct Unit {
    double times = 1.0;
    double over = 1.0;

    double ToMetres(double value) const { return value * times / over; }
    double FromMetres(double metres) const { return metres * over / times; }
};

// A coordinate or a length as people read it, in the unit: to the micrometre (6 decimals
// in metres, 3 in millimetres, 5 in inches), trailing zeros trimmed, so that the 0.05 +
// 0.03 of a computation reads 0.08 and not 0.08000000000000002.
std::string CoordinateText(double metres, const Unit& unit);

// The units of a drawing file: "m", "mm" or "in"; none for another name.
std::optional<Unit> DrawingUnit(std::string_view units);

// How many metres one unit of a drawing file is; none for a name not read.
std::optional<double> MetresPerUnit(std::string_view units);

// Every point and gap of the items, read in `unit`, in metres.
void ToMetres(std::vector<DrawingItem>& items, const Unit& unit);

}  // namespace morvane::host
