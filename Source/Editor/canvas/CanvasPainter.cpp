#include "canvas/CanvasPainter.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <limits>

#include "Host/drawing/BrokenConnector.h"
#include "Host/export/AnnotationPainter.h"
#include "Host/export/DisplayPainting.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::editor {

namespace {

// The command draws a manual gap's outline in this style; its other previews
// (tick marks, circles, markers) in the display's own styles.
constexpr std::int32_t kOutlineStyle = std::numeric_limits<std::int32_t>::min();

const QColor kConnector(0x1f, 0x3a, 0x93);
const QColor kLine(0x55, 0x55, 0x55);
const QColor kOther(0xa0, 0xa0, 0xa0);
const QColor kPreview(0xd6, 0x27, 0x28);
const QColor kOutline(0x2c, 0xa0, 0x2c);
const QColor kHighlight(0xff, 0xa5, 0x00);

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

QPointF CanvasPainter::Pixel(double x, double y) const {
    double px = 0.0;
    double py = 0.0;
    m_window.ModelToPixel(x, y, px, py);
    return {px, py};
}

void CanvasPainter::Annotations(const host::AnnotationPainter& annotations) {
    const engine::Point low = m_window.ModelAt(0, m_window.Height());
    const engine::Point high = m_window.ModelAt(m_window.Width(), 0);
    annotations.Paint(m_painter,
                      host::ModelMapping(1.0 / m_window.UnitsPerPixel(), Pixel(0.0, 0.0)),
                      QRectF(low.x, low.y, high.x - low.x, high.y - low.y));
}

void CanvasPainter::Drawing(engine::Sheet& sheet) {
    const engine::Point low = m_window.ModelAt(0, m_window.Height());
    const engine::Point high = m_window.ModelAt(m_window.Width(), 0);
    for (const auto& object : sheet.InBox(engine::Box(low, high))) {
        host::Polyline points;
        for (const engine::Point& vertex : object->Polyline().GetPath().Vertices()) {
            points.push_back(host::Point{vertex.x, vertex.y});
        }
        std::vector<host::Polyline> pieces{points};
        QPen pen = Cosmetic(kOther, 1);
        if (object->Kind() == engine::ObjectKind::Connector) {
            pen = Cosmetic(kConnector, 2);
            if (auto store = host::EngineDrawing::StoreOf(*object)) {
                pieces = host::BreakAtGaps(points, store->Contents());
            }
        } else if (object->Kind() == engine::ObjectKind::Line) {
            pen = Cosmetic(kLine, 1);
        }
        m_painter.setPen(pen);
        for (const host::Polyline& piece : pieces) {
            QPolygonF polygon;
            for (const host::Point& point : piece) {
                polygon << Pixel(point.x, point.y);
            }
            m_painter.drawPolyline(polygon);
        }
    }
}

void CanvasPainter::Display(std::span<const engine::DisplayItem> display) {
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
    QColor glow = kHighlight;
    glow.setAlpha(140);
    m_painter.setPen(Cosmetic(glow, 6));
    m_painter.drawPolyline(polygon);
}

}  // namespace morvane::editor
