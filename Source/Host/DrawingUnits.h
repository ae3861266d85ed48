#pragma once

#include <optional>
#include <string_view>

#include "Host/Drawing.h"

namespace morvane::host {

// How many metres one unit of a drawing file is: "m", "mm" or "in"; none for another name.
std::optional<double> MetresPerUnit(std::string_view units);

// Every point and gap multiplied by `factor`, as between a file's units and metres.
void Scale(Drawing& drawing, double factor);

}  // namespace morvane::host
