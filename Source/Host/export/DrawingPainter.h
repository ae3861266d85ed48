#pragma once

#include <QRectF>
#include <span>
#include <vector>

#include "Engine/DynamicDisplay.h"
#include "Host/drawing/Drawing.h"
#include "Host/export/AnnotationPainter.h"
#include "Host/export/CrossedGaps.h"
#include "Host/export/PictureOptions.h"

class QPainter;
class QPointF;

namespace morvane::host {

// Paints a drawing onto any Qt paint device, y up as in the model: the sheet's frame and the
// annotations, then other objects, then lines, then connectors with their gaps in the chosen style,
// their labels, and on top the items of a dynamic display (a preview and the cursor picture, one
// pixel of the picture a device unit). Widths are in the drawing's units, so the picture has the
// drawing's proportions at any scale.
class DrawingPainter {
  public:
    DrawingPainter(const Drawing& drawing, const PictureOptions& options,
                   std::span<const engine::DisplayItem> display = {});

    // The model box that holds the drawing and the display, in metres, y up.
    QRectF Extent() const { return m_extent; }
    const QColor& Background() const { return m_options.theme.background; }

    // Paints with the model box `extent` (grown by a margin) mapped at `unitsPerMetre`
    // device units a metre, its top left corner at the device's `origin`.
    void Paint(QPainter& painter, const QRectF& extent, double unitsPerMetre,
               const QPointF& origin) const;

  private:
    const Drawing& m_drawing;
    PictureOptions m_options;
    std::span<const engine::DisplayItem> m_display;
    std::vector<DrawnConnector> m_connectors;
    AnnotationPainter m_annotations;
    QRectF m_extent;
};

}  // namespace morvane::host
