#pragma once

#include <span>

#include "Engine/DrawingObject.h"
#include "Engine/DynamicDisplay.h"
#include "Engine/Sheet.h"
#include "Engine/Window.h"

class QPainter;
class QPointF;

namespace morvane::host {
class AnnotationPainter;
}

namespace morvane::editor {

// Paints what the engine's window shows, in the window's own pixels, with cosmetic
// pens so that a line is as wide at any zoom: the drawing's annotations, its objects with each
// connector broken at its gaps, the dynamic display above them, and the located
// object highlighted.
class CanvasPainter {
  public:
    CanvasPainter(QPainter& painter, const engine::Window& window);

    // Only what reaches into the window is painted.
    void Annotations(const host::AnnotationPainter& annotations);
    void Drawing(engine::Sheet& sheet);
    void Display(std::span<const engine::DisplayItem> display);
    void Highlight(const engine::DrawingObject& object);

  private:
    QPointF Pixel(double x, double y) const;

    QPainter& m_painter;
    const engine::Window& m_window;
};

}  // namespace morvane::editor
