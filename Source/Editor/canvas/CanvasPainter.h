#pragma once

#include <span>

#include "Engine/DrawingObject.h"
#include "Engine/DynamicDisplay.h"
#include "Engine/Window.h"
#include "platform/Gap.h"

class QPainter;
class QPointF;

namespace morvane::editor {

// Paints what the engine's window shows over the drawing, in the window's own pixels,
// with cosmetic pens so that a line is as wide at any zoom: the dynamic display, the
// located object highlighted, and the other side's gaps of a conflict.
class CanvasPainter {
  public:
    CanvasPainter(QPainter& painter, const engine::Window& window);

    void Display(std::span<const engine::DisplayItem> display);
    void Highlight(const engine::DrawingObject& object);
    // Another user's gaps of a connector in conflict, beside the user's own, so that the
    // question of whose to keep is asked over a picture of both.
    void TheirGaps(std::span<const platform::Gap> gaps);

  private:
    QPointF Pixel(double x, double y) const;

    QPainter& m_painter;
    const engine::Window& m_window;
};

}  // namespace morvane::editor
