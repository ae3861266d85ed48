#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Host/convert/DxfImport.h"
#include "Host/convert/DxfPairs.h"
#include "Host/convert/DxfPath.h"

namespace morvane::host {

// An entity of the ENTITIES section: its groups [begin, end) (a POLYLINE's VERTEX and
// SEQEND entities with it).
struct DxfEntity {
    std::string type;
    std::size_t begin = 0;
    std::size_t end = 0;
    // Its handle's group (code 5), none in a file without handles.
    std::optional<std::size_t> handle;
    std::string layer;
    // Set for the path entities, the ones the geometry reader numbers.
    std::optional<DxfOrdinal> ordinal;
};

// Where the groups that an in-place save changes lie in a DXF.
struct DxfLayout {
    std::vector<DxfEntity> entities;
    // The group that holds the value of $HANDSEED, when the header has one.
    std::optional<std::size_t> handSeed;
    // The header's $FINGERPRINTGUID, which copies of the drawing share and a CAD tool keeps
    // however the file is moved; empty when it has none (before R2000).
    std::string fingerprint;
    // The group that holds it.
    std::optional<std::size_t> fingerprintGroup;
    // One more than the greatest handle in the file; 0 when it has none.
    unsigned long long nextHandle = 0;
    // The APPID table: its first group and its ENDTAB, and whether it registers ours.
    std::optional<std::size_t> appIdTable;
    std::optional<std::size_t> appIdEnd;
    bool registered = false;
    // The ENDSEC of the TABLES section, and the first group of the first section after
    // the header, where a missing table or section goes.
    std::optional<std::size_t> tablesEnd;
    std::optional<std::size_t> afterHeader;
    // The names of the LAYER table, in its order.
    std::vector<std::string> layers;

    bool HasHandles() const { return nextHandle > 0; }
    const DxfEntity* Ordinal(DxfOrdinal ordinal) const;
};

// The application name under which an in-place save marks the pieces of a connector.
inline constexpr const char* kDxfApplication = "MORVANE";

DxfLayout LayOut(const DxfPairs& pairs);

// The path of a LINE, LWPOLYLINE, 2D POLYLINE or ARC, in its own plane; none for another
// entity or a polyline fitted to a curve, 3D or a mesh. `below` says whether that plane is
// seen from below (extrusion toward -z), where its x runs against the drawing's.
struct EntityPath {
    DxfPath path;
    bool below = false;
};
std::optional<EntityPath> PathOf(const DxfPairs& pairs, const DxfEntity& entity);

// What an in-place save wrote on a piece of a connector: the connector's id, which piece of
// how many, its gaps (x1, y1, x2, y2 in the file's units) and, on the first piece, the
// connector's path before it was cut.
struct DxfPieceMark {
    std::string id;
    int index = 0;
    int count = 0;
    std::vector<double> gaps;
    std::optional<DxfPath> whole;
};
std::optional<DxfPieceMark> MarkOf(const DxfPairs& pairs, const DxfEntity& entity);

// The number a group holds, or none.
std::optional<double> NumberOf(const DxfPair& pair);

}  // namespace morvane::host
