#pragma once

#include <QRectF>
#include <optional>
#include <span>
#include <vector>

#include "Host/drawing/Annotation.h"
#include "Host/export/ModelMapping.h"
#include "Host/export/TextBlock.h"
#include "Host/export/Theme.h"

class QPainter;

namespace morvane::host {

struct AnnotationStyle {
    Theme theme = ScreenTheme();
    // The width of a line that gives none, in metres.
    double stroke = 0.15e-3;
    // When set, every line is this many device units wide at any scale (a window's pixels).
    std::optional<double> deviceStroke;
    // A text whose capitals are less tall than this, in device units, is drawn as a bar along
    // its baseline, and one a tenth of that not at all: a whole sheet seen at once stays
    // quick to draw.
    double smallestText = 0.0;
};

// Paints a drawing's annotations and its sheet's frame and title block, in the order of the
// file after the frame. The texts are laid out once; each paint draws only what reaches
// into the region asked for.
class AnnotationPainter {
  public:
    AnnotationPainter(std::span<const Annotation> annotations, const std::optional<Sheet>& sheet,
                      AnnotationStyle style);

    // The model box (metres, y up) that holds them all; none when there is nothing.
    const std::optional<QRectF>& Extent() const { return m_extent; }

    // Paints those whose box meets `region` (model metres, y up), or all of them when it is
    // empty.
    void Paint(QPainter& painter, const ModelMapping& map, const QRectF& region = {}) const;

  private:
    struct Placed {
        const Annotation* annotation;
        QRectF box;
        // A text's layout.
        std::optional<TextBlock> block;
    };

    void Place(const Annotation& annotation);
    void Extend(const QRectF& box);
    void PaintOne(QPainter& painter, const ModelMapping& map, const Placed& placed) const;
    void PaintText(QPainter& painter, const ModelMapping& map, const Placed& placed) const;

    AnnotationStyle m_style;
    // The sheet's frame and title block, drawn first.
    std::vector<Annotation> m_frame;
    std::vector<Placed> m_placed;
    std::optional<QRectF> m_extent;
};

}  // namespace morvane::host
