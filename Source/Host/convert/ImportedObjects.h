#pragma once

#include <map>
#include <string>
#include <vector>

#include "Host/drawing/BrokenConnector.h"
#include "Host/drawing/Drawing.h"

namespace morvane::host {

// An importer's shapes, in metres, as the objects of a drawing, numbered per kind in the
// order added: W1, W2, ... for connectors, L1, ... for lines, G1, ... for other objects.
// A line has two points, so a longer one becomes a line per segment; a shape that draws
// nothing (no two distinct points) is left out. A shape with a coordinate that is not
// finite, or that lies beyond the coordinate bound, raises a ConvertError naming the file
// and the object, and its line in the file where the importer knows it.
class ImportedObjects {
  public:
    explicit ImportedObjects(const std::string& file) : m_file(file) {}

    // Answers the id of the (first) object made, or empty when none was.
    std::string Add(ObjectKind kind, const Polyline& points, const std::string& layer,
                    int line = 0);
    // As Add, numbered alike, but kept under an id of the importer's own (a line of several
    // segments as ID/1, ID/2, ...), which no other object may have. Answers the id of the
    // (first) object made, or empty when none was.
    std::string AddInPlaceOfNumber(ObjectKind kind, const Polyline& points, const std::string& id,
                                   const std::string& layer);
    // The objects added under an id of their own, each with the number it stands in place of.
    const std::map<std::string, std::string>& Numbers() const { return m_numbers; }
    // One object under an id of the importer's own, which no other object may have.
    void AddWithId(ObjectKind kind, const Polyline& points, std::string id,
                   const std::string& layer, int line = 0);

    std::vector<DrawingItem> Take() { return std::move(m_objects); }

  private:
    // Answers the number given; the object is kept under `id` when one is given.
    std::string AddOne(ObjectKind kind, Polyline points, const std::string& layer, int line,
                       const std::string& id = {});
    void Keep(DrawingItem item, int line);
    void CheckExtent(const DrawingItem& item, int line) const;

    const std::string& m_file;
    std::vector<DrawingItem> m_objects;
    int m_counts[3] = {0, 0, 0};
    std::map<std::string, std::string> m_numbers;
};

// Raises ConvertError, in the words the drawing reader refuses them in, when an annotation
// or the sheet of an imported drawing (in metres) lies or reaches beyond the coordinate
// bound.
void CheckShownExtent(const std::string& file, const Drawing& drawing);

}  // namespace morvane::host
