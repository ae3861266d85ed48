/*
 * Paints the annotations of one region by giving the host's annotation painter the region's
 * mapping to pixels and its box in the model.
 */
#include "canvas/AnnotationRegion.h"

#include <QPainter>

namespace morvane::editor {

namespace {

// A line a pixel wide and its antialiasing.
constexpr int kReach = 2;

}  // namespace

void AnnotationRegion::Paint(QPainter& painter, const RegionView& view,
                             std::stop_token stop) const {
    if (stop.stop_requested()) {
        return;
    }
    const engine::Box box = view.Box(kReach);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The mapping puts the view's top left on pixel (0, 0). With 0.5 units per pixel and a top
    // left of (10, 20), the scale is 2 and the offset (-20, 40); only x is negated, as the model's
    // y is up.
    m_annotations.Paint(
        painter,
        host::ModelMapping(1.0 / view.unitsPerPixel, QPointF(-view.topLeft.x / view.unitsPerPixel,
                                                             view.topLeft.y / view.unitsPerPixel)),
        QRectF(box.min_corner().x, box.min_corner().y, box.max_corner().x - box.min_corner().x,
               box.max_corner().y - box.min_corner().y));
    painter.restore();
}

int AnnotationRegion::Reach() const {
    return kReach;
}

}  // namespace morvane::editor
