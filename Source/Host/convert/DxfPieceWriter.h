#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Host/convert/DxfLayout.h"

namespace morvane::host {

// Handles for entities an in-place save adds, counted on from the file's greatest.
class DxfHandles {
  public:
    explicit DxfHandles(unsigned long long next) : m_next(next) {}

    std::string Next();
    unsigned long long Peek() const { return m_next; }
    bool Issued() const { return m_issued; }

  private:
    unsigned long long m_next;
    bool m_issued = false;
};

// A number as a DXF holds it: the shortest text that reads back as the same double.
std::string DxfNumber(double value);

// One piece of a connector entity, written as the entity itself is (its kind, its groups
// in their order and spelling, its xdata and reactors), with `path` as its geometry. The
// piece takes `handle` (empty: the entity's own); a POLYLINE's vertices and SEQEND take
// their own from `handles` except where `keepVertexHandles` lets the first use of each
// keep the entity's. `mark`, when given, replaces our xdata on it.
struct DxfPiece {
    const DxfPath& path;
    std::string handle;
    std::optional<DxfPieceMark> mark;
    bool keepVertexHandles = false;
};
std::string WritePiece(const DxfPairs& pairs, const DxfEntity& entity, const DxfPiece& piece,
                       DxfHandles& handles);

}  // namespace morvane::host
