#include "canvas/CanvasPainter.h"

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "Host/BrokenConnector.h"
#include "Host/EngineDrawing.h"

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

// Pixels of the mask colour are left out.
QPixmap Pixmap(const platform::Picture& picture) {
    // Made opaque, whatever the pixels' top bytes hold, before the mask colour is matched.
    const QImage image =
        QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(),
               picture.Height(), picture.Width() * 4, QImage::Format_RGB32)
            .convertToFormat(QImage::Format_ARGB32);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(
        image.createMaskFromColor(0xFF000000u | picture.MaskColour(), Qt::MaskInColor)));
    return pixmap;
}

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
    for (const engine::DisplayItem& item : display) {
        if (const auto* shape = std::get_if<engine::ShapeItem>(&item)) {
            Shape(*shape);
        }
    }
    // The cursor picture lies above every shape.
    for (const engine::DisplayItem& item : display) {
        if (const auto* picture = std::get_if<engine::PictureItem>(&item)) {
            Picture(*picture);
        }
    }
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

void CanvasPainter::Shape(const engine::ShapeItem& item) {
    const bool outline = item.style == kOutlineStyle;
    m_painter.setPen(outline ? Cosmetic(kOutline, 1.5, Qt::DashLine) : Cosmetic(kPreview, 1.5));
    m_painter.setBrush(Qt::NoBrush);
    std::visit(
        [&](const auto& shape) {
            using Kind = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Kind, engine::PointShape>) {
                m_painter.setBrush(kPreview);
                m_painter.drawEllipse(Pixel(shape.at.x, shape.at.y), 2.5, 2.5);
            } else if constexpr (std::is_same_v<Kind, engine::LineShape>) {
                m_painter.drawLine(Pixel(shape.from.x, shape.from.y),
                                   Pixel(shape.to.x, shape.to.y));
            } else if constexpr (std::is_same_v<Kind, engine::CircleShape>) {
                const double pixel = m_window.UnitsPerPixel();
                m_painter.save();
                m_painter.translate(Pixel(shape.centre.x, shape.centre.y));
                // The model turns anticlockwise with y up; the screen's y is down.
                m_painter.rotate(-shape.rotation * 180.0 / std::numbers::pi);
                m_painter.drawEllipse(QPointF(), shape.a / 2 / pixel, shape.b / 2 / pixel);
                m_painter.restore();
            } else {
                QPolygonF polygon;
                for (const engine::Point& point : shape.points) {
                    polygon << Pixel(point.x, point.y);
                }
                m_painter.drawPolyline(polygon);
            }
        },
        item.shape);
}

void CanvasPainter::Picture(const engine::PictureItem& item) {
    const auto size = static_cast<std::size_t>(item.picture ? item.picture->Width() : 0) *
                      static_cast<std::size_t>(item.picture ? item.picture->Height() : 0);
    if (item.picture && item.picture->Pixels().size() >= size) {
        // The picture's top left pixel lies at its position.
        m_painter.drawPixmap(Pixel(item.x, item.y), Pixmap(*item.picture));
    }
}

}  // namespace morvane::editor
