#pragma once

#include <vector>

#include "Engine/Sheet.h"
#include "Host/drawing/BrokenConnector.h"
#include "Host/export/PictureOptions.h"
#include "canvas/PaintedGaps.h"
#include "canvas/RegionPainter.h"

namespace morvane::editor {

// How much of the drawing's detail a zoom can show. Zoomed out until a standard gap is
// narrower than two pixels, every object is a hairline drawn without antialiasing and a
// gap shorter than a pixel is not cut; at any zoom a run of vertices within a pixel of
// each other is drawn as one vertex, and an object within a pixel as a point.
struct LevelOfDetail {
    bool hairlines = false;
    // The pixels below which a step along a polyline is not drawn on its own.
    double step = 1.0;

    static LevelOfDetail At(double unitsPerPixel);
};

// Paints the sheet's objects in a region, in the order of the sheet, each connector
// broken at its gaps: other objects thin and pale, lines grey, connectors in blue and
// twice as wide; every pen is cosmetic, as wide at any zoom. In the arc and square styles
// a gap that something crosses is drawn as the export draws it, a hop over the crossings.
// Reads the sheet's vertices and index, which stay as they are while the drawing is open,
// and the gaps `gaps` holds.
class SheetPainter final : public RegionPainter {
  public:
    // Builds the sheet's index unless it is built, so that regions are found from any
    // thread.
    SheetPainter(engine::Sheet& sheet, const GapSource& gaps, host::GapStyle style);

    void Paint(QPainter& painter, const RegionView& view, std::stop_token stop) const override;
    int Reach() const override;

  private:
    // Where other objects of the sheet than the one at `owner` cross or touch the stretch.
    std::vector<host::Point> Crossings(const host::Polyline& stretch, std::uint32_t owner) const;

    const engine::Sheet& m_sheet;
    const GapSource& m_gaps;
    host::GapStyle m_style;
};

}  // namespace morvane::editor
