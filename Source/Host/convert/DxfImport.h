#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Host/drawing/Drawing.h"
#include "Host/drawing/DrawingUnits.h"

namespace morvane::host {

struct DxfImportOptions {
    // Layer names or shell patterns, matched without regard to case. A layer of both
    // lists holds connectors.
    std::vector<std::string> connectorLayers{"*WIRE*", "*CONN*"};
    std::vector<std::string> lineLayers;
    // The units when the header's $INSUNITS gives none: mm, cm, m, in or ft.
    std::string units = "mm";
    // A full circle becomes a polygon of this many sides; an arc its share of them.
    int circleSides = 64;
};

// What a DXF held, in metres, and what of it was left out ("3 TEXT").
struct DxfImport {
    Drawing drawing;
    std::vector<std::string> leftOut;
};

// An ASCII DXF (R12 to 2018): LINE, LWPOLYLINE, 2D POLYLINE, ARC and CIRCLE, and the
// entities of inserted blocks placed by their inserts. A ConvertError names `file`
// and what cannot be read.
DxfImport ReadDxf(const std::string& text, const std::string& file,
                  const DxfImportOptions& options);

// One of the units a DXF may be drawn in: mm, cm, m, in or ft; none for another name.
std::optional<Unit> DxfUnit(const std::string& units);

}  // namespace morvane::host
