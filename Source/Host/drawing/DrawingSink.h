#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "Host/drawing/Drawing.h"
#include "Host/drawing/DrawingUnits.h"

namespace morvane::host {

// An entry of "objects" once checked, in the file's units: views into what the reader
// holds, valid during the call only.
struct CheckedEntry {
    std::string_view id;
    ObjectKind kind = ObjectKind::Other;
    // x, y for each point.
    std::span<const double> points;
    // x1, y1, x2, y2 for each gap; a connector's only.
    std::span<const double> gaps;
    // Empty when the entry gives none.
    std::string_view layer;
};

// Where the reader keeps the entries of a drawing as it checks them, so that they are held
// once, in the form they are wanted in; the checks that need every entry ask it back.
class DrawingSink {
  public:
    virtual ~DrawingSink() = default;

    // Forgets every entry: a later "objects" replaces an earlier one.
    virtual void Clear() = 0;
    virtual void Add(const CheckedEntry& entry) = 0;

    virtual std::size_t Count() const = 0;
    virtual std::string_view Id(std::size_t index) const = 0;
    virtual std::size_t PointCount(std::size_t index) const = 0;
    virtual Point PointAt(std::size_t index, std::size_t k) const = 0;
    virtual std::size_t GapCount(std::size_t index) const = 0;
    virtual Gap GapAt(std::size_t index, std::size_t k) const = 0;

    // Every point and gap, read in `unit`, into metres.
    virtual void ToMetres(const Unit& unit) = 0;
};

}  // namespace morvane::host
