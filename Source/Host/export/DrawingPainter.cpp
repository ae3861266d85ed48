/*
 * Paints a whole drawing in fixed layers, from the back: annotations, other objects, lines,
 * connectors with their hops, labels, and the dynamic display on top. The constructor does the
 * work that does not depend on scale: it splits the connectors at their gaps, lays out the
 * annotations and measures the extent. Paint then only maps and draws, so it can be called again
 * for another scale or origin. The split connectors point into the drawing, which must therefore
 * outlive the painter.
 */
#include "Host/export/DrawingPainter.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <cmath>
#include <type_traits>

#include "Host/export/DisplayPainting.h"
#include "Host/export/HopOnDevice.h"
#include "Host/export/ModelMapping.h"

namespace morvane::host {

namespace {

const QColor kPreview(0xd6, 0x27, 0x28);

constexpr double kMetresPerMillimetre = 0.001;
// Lines and other objects beside the connectors' stroke.
constexpr double kLineShare = 0.7;
constexpr double kOtherShare = 0.5;
constexpr double kLabelMillimetres = 2.5;

using Mapping = ModelMapping;

QPen Pen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A connector's id beside its first segment's middle, `height` device units high.
void PaintLabel(QPainter& painter, const Mapping& map, const DrawingItem& item, double height,
                const QColor& colour) {
    // Reads two points unchecked; Paint calls this only for connectors that have them.
    const Point a = item.points[0];
    const Point b = item.points[1];
    const QPointF middle = map((a.x + b.x) / 2, (a.y + b.y) / 2);
    // Drawn at a size of 100 and scaled, so that any height holds on any device.
    constexpr int kDrawnSize = 100;
    QFont font;
    font.setPixelSize(kDrawnSize);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    // The device's y runs down, so the negative offset lifts the label: one 12 units high starts 4
    // to the right of the middle and 4 above it.
    painter.translate(middle + QPointF(height / 3, -height / 3));
    painter.scale(height / kDrawnSize, height / kDrawnSize);
    painter.drawText(QPointF(), QString::fromStdString(item.id));
    painter.restore();
}

}  // namespace

DrawingPainter::DrawingPainter(const Drawing& drawing, const PictureOptions& options,
                               std::span<const engine::DisplayItem> display)
    : m_drawing(drawing),
      m_options(options),
      m_display(display),
      m_connectors(DrawnConnectors(drawing)),
      m_annotations(drawing.annotations, drawing.sheet,
                    {.theme = options.theme,
                     .stroke = options.strokeMillimetres * kMetresPerMillimetre * kOtherShare,
                     .deviceStroke = std::nullopt,
                     .smallestText = 0.0}) {
    // The limits start inside out, so the first point included sets all four of them, and they
    // stay that way when there is nothing to include.
    double xlo = INFINITY, ylo = INFINITY, xhi = -INFINITY, yhi = -INFINITY;
    const auto include = [&](double x, double y) {
        xlo = std::min(xlo, x);
        ylo = std::min(ylo, y);
        xhi = std::max(xhi, x);
        yhi = std::max(yhi, y);
    };
    for (const DrawingItem& item : drawing.objects) {
        for (const Point& point : item.points) {
            include(point.x, point.y);
        }
    }
    if (const auto& annotations = m_annotations.Extent()) {
        include(annotations->left(), annotations->top());
        include(annotations->right(), annotations->bottom());
    }
    for (const engine::DisplayItem& item : display) {
        if (const auto* picture = std::get_if<engine::PictureItem>(&item)) {
            // Only the position of a picture counts: its size is in device units and has no length
            // in the model until a scale is chosen.
            include(picture->x, picture->y);
            continue;
        }
        std::visit(
            [&](const auto& shape) {
                using Kind = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Kind, engine::PointShape>) {
                    include(shape.at.x, shape.at.y);
                } else if constexpr (std::is_same_v<Kind, engine::LineShape>) {
                    include(shape.from.x, shape.from.y);
                    include(shape.to.x, shape.to.y);
                } else if constexpr (std::is_same_v<Kind, engine::CircleShape>) {
                    // The larger of the two widths serves both directions, so an a of 4 and a b of
                    // 2 reach 2 each way from the centre.
                    const double r = std::max(shape.a, shape.b) / 2;
                    include(shape.centre.x - r, shape.centre.y - r);
                    include(shape.centre.x + r, shape.centre.y + r);
                } else {
                    // Every kind of shape not named above must carry a list of points, or this
                    // does not compile.
                    for (const engine::Point& point : shape.points) {
                        include(point.x, point.y);
                    }
                }
            },
            std::get<engine::ShapeItem>(item).shape);
    }
    // Limits still inside out mean an empty drawing, which gets a null rectangle instead of one
    // with infinite sides.
    m_extent = xlo > xhi ? QRectF() : QRectF(xlo, ylo, xhi - xlo, yhi - ylo);
}

void DrawingPainter::Paint(QPainter& painter, const QRectF& extent, double unitsPerMetre,
                           const QPointF& origin) const {
    const Mapping map(extent, unitsPerMetre, origin);
    painter.setRenderHint(QPainter::Antialiasing);
    // No region is given, so all annotations are drawn; coming first, they lie under the objects.
    m_annotations.Paint(painter, map);
    // Hops are drawn as paths, which Qt fills with the current brush; a brush left set by the
    // caller would fill in their curves.
    painter.setBrush(Qt::NoBrush);
    const Theme& theme = m_options.theme;
    const double stroke = map.Length(m_options.strokeMillimetres * kMetresPerMillimetre);
    // One pass for each kind puts lines above other objects, whatever their order in the drawing.
    for (const ObjectKind kind : {ObjectKind::Other, ObjectKind::Line}) {
        painter.setPen(kind == ObjectKind::Line ? Pen(theme.line, stroke * kLineShare)
                                                : Pen(theme.other, stroke * kOtherShare));
        for (const DrawingItem& item : m_drawing.objects) {
            if (item.kind == kind) {
                painter.drawPolyline(map.Polygon(item.points));
            }
        }
    }
    painter.setPen(Pen(theme.connector, stroke));
    for (const DrawnConnector& connector : m_connectors) {
        for (const Polyline& piece : connector.pieces) {
            painter.drawPolyline(map.Polygon(piece));
        }
        for (const CrossedCut& crossed : connector.crossed) {
            // An empty path means there is no hop to draw, and the gap stays open.
            if (const std::vector<HopVertex> hop =
                    HopPath(crossed, m_options.style, m_options.hopSide);
                !hop.empty()) {
                painter.drawPath(HopOnDevice(hop, [&map](const Point& p) { return map(p); }));
            }
        }
    }
    // Labels wait until all connectors are drawn, so that no later connector runs over an earlier
    // one's label.
    if (m_options.labels) {
        for (const DrawnConnector& connector : m_connectors) {
            if (connector.item->points.size() >= 2) {
                PaintLabel(painter, map, *connector.item,
                           map.Length(kLabelMillimetres * kMetresPerMillimetre), theme.label);
            }
        }
    }
    // Positions and lengths follow the mapping, but the pen of 1 and the dot radius of 2 are
    // device units and do not grow with the scale.
    PaintDisplay(painter, m_display,
                 {.point = [&](double x, double y) { return map(x, y); },
                  .length = [&](double length) { return map.Length(length); },
                  .pen = [](const engine::ShapeItem&) { return Pen(kPreview, 1); },
                  .dot = kPreview,
                  .dotRadius = 2.0});
}

}  // namespace morvane::host
