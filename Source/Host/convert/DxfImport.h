#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Host/drawing/BrokenConnector.h"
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
    // Set when the user gave any of these, so that those kept with the file give way.
    bool given = false;
};

// The path entities of the ENTITIES section (LINE, ARC, CIRCLE, POLYLINE and LWPOLYLINE),
// numbered from 0 in the order of the file.
using DxfOrdinal = std::size_t;

// Entities read as one connector: `first`, followed by each of `rest` in order, with the
// points between one and the next in `between` (the file's units, one run per entity of
// `rest`).
struct DxfJoin {
    DxfOrdinal first = 0;
    std::vector<DxfOrdinal> rest;
    std::vector<Polyline> between;
};

// What a DXF held, in metres, and what of it was left out ("3 TEXT").
struct DxfImport {
    Drawing drawing;
    std::vector<std::string> leftOut;
    // The ids of the objects made of path entities of ENTITIES.
    std::map<DxfOrdinal, std::string> idsOf;
    // The objects named by their entities' handles, each with the id that numbering in the
    // order of the file gives it (W1, L1, ...), as files were read before handles named
    // them.
    std::map<std::string, std::string> numbered;
    // The connectors placed from inside a block, by id, and the block inserted in ENTITIES
    // that holds them.
    std::map<std::string, std::string> inBlocks;
    // The file's units.
    Unit unit;
};

// An ASCII DXF (R12 to 2018): LINE, LWPOLYLINE, 2D POLYLINE, ARC and CIRCLE, and the
// entities of inserted blocks placed by their inserts. A ConvertError names `file`
// and what cannot be read. An object made of a path entity of ENTITIES whose handle
// `handles` gives is named by it, W-2F for a connector, L-2F (L-2F/1, L-2F/2, ... for a
// line of several segments) and G-2F for the others, so that its id stays whatever else
// the file gains or loses; the rest are numbered in the order of the file.
DxfImport ReadDxf(const std::string& text, const std::string& file, const DxfImportOptions& options,
                  const std::vector<DxfJoin>& joins = {},
                  const std::map<DxfOrdinal, std::string>& handles = {});

// One of the units a DXF may be drawn in: mm, cm, m, in or ft; none for another name.
std::optional<Unit> DxfUnit(const std::string& units);

}  // namespace morvane::host
