/*
 * Paints the overlay that changes while the drawing beneath stays the same. Model points go
 * through Pixel, which asks the engine's window, so the overlay follows the window's zoom and pan.
 * The QPainter is borrowed, and Highlight and TheirGaps leave their pen set on it, so each sets
 * its own before drawing.
 */
#include "canvas/CanvasPainter.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <limits>

#include "Host/export/DisplayPainting.h"

namespace morvane::editor {

namespace {

// The command draws a manual gap's outline in this style; its other previews
// (tick marks, circles, markers) in the display's own styles.
constexpr std::int32_t kOutlineStyle = std::numeric_limits<std::int32_t>::min();

const QColor kPreview(0xd6, 0x27, 0x28);
const QColor kOutline(0x2c, 0xa0, 0x2c);
const QColor kHighlight(0xff, 0xa5, 0x00);
// Apart from the connectors' colours and the highlight's.
const QColor kTheirs(0xc0, 0x00, 0xc0);

QPen Cosmetic(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

CanvasPainter::CanvasPainter(QPainter& painter, const engine::Window& window)
    : m_painter(painter), m_window(window) {
    m_painter.setRenderHint(QPainter::Antialiasing);
}

// The result is not rounded to whole pixels, which lets antialiased lines lie between them.
QPointF CanvasPainter::Pixel(double x, double y) const {
    double px = 0.0;
    double py = 0.0;
    m_window.ModelToPixel(x, y, px, py);
    return {px, py};
}

void CanvasPainter::Display(std::span<const engine::DisplayItem> display) {
    // The host's painting code learns about the window through these callbacks alone. Lengths are
    // scaled without an offset: 0.02 units at 0.001 units per pixel are 20 pixels.
    host::PaintDisplay(
        m_painter, display,
        {.point = [this](double x, double y) { return Pixel(x, y); },
         .length = [this](double length) { return length / m_window.UnitsPerPixel(); },
         .pen =
             [](const engine::ShapeItem& item) {
                 return item.style == kOutlineStyle ? Cosmetic(kOutline, 1.5, Qt::DashLine)
                                                    : Cosmetic(kPreview, 1.5);
             },
         .dot = kPreview,
         .dotRadius = 2.5});
}

void CanvasPainter::Highlight(const engine::DrawingObject& object) {
    QPolygonF polygon;
    for (const engine::Point& vertex : object.Polyline().GetPath().Vertices()) {
        polygon << Pixel(vertex.x, vertex.y);
    }
    // An alpha of 140 out of 255 lets the connector show through the wide line drawn over it.
    QColor glow = kHighlight;
    glow.setAlpha(140);
    m_painter.setPen(Cosmetic(glow, 6));
    m_painter.drawPolyline(polygon);
}

void CanvasPainter::TheirGaps(std::span<const platform::Gap> gaps) {
    m_painter.setPen(Cosmetic(kTheirs, 5));
    for (const platform::Gap& gap : gaps) {
        m_painter.drawLine(Pixel(gap.x1, gap.y1), Pixel(gap.x2, gap.y2));
    }
}

}  // namespace morvane::editor
