#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// A KiCad 6 or later schematic as a drawing in metres, y up: wires chained into
// connectors, buses, bus entries and graphic polylines as lines, symbol bodies and
// sheets as other objects; their fills, the visible fields, pin names and numbers, labels,
// notes, junction dots, no-connect marks and the paper with its title block as
// annotations, placed as KiCad shows them. Ids come from the file's uuids.
// A ConvertError names `file` and the line of what cannot be read.
// What the sheet holds that is not read goes to `leftOut`, counted by kind ("1 image").
Drawing ReadKicadSchematic(std::string_view text, const std::string& file,
                           std::vector<std::string>* leftOut = nullptr);

}  // namespace morvane::host
