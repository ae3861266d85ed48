/*
 * Measures annotations in model metres once, then paints those that reach into a region through a
 * mapping to the device. The constructor builds the sheet's frame, and gives each annotation a box
 * and each text a layout; Paint tests the boxes and passes what meets the region to PaintOne,
 * which leaves texts to PaintText. The placed entries point into the caller's annotations and into
 * the painter's own frame, so neither may move or change while the painter is in use.
 */
#include "Host/export/AnnotationPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>
#include <numbers>

#include "Host/export/SheetFrame.h"

namespace morvane::host {

namespace {

// KiCad's own sizes, taken where a file leaves them to the program.
constexpr double kJunctionDiameter = 0.9144e-3;
constexpr double kNoConnectSize = 1.2192e-3;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

QRectF Around(const Point& centre, double radius) {
    return QRectF(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
}

// The model's y runs up, so the box's top() is its lowest y and its bottom() the highest.
QRectF BoxOf(const std::vector<Point>& points) {
    double xlo = INFINITY, ylo = INFINITY, xhi = -INFINITY, yhi = -INFINITY;
    for (const Point& point : points) {
        xlo = std::min(xlo, point.x);
        xhi = std::max(xhi, point.x);
        ylo = std::min(ylo, point.y);
        yhi = std::max(yhi, point.y);
    }
    return QRectF(xlo, ylo, xhi - xlo, yhi - ylo);
}

// QRectF::intersects misses a box of no width or height, as a straight line has.
bool Meets(const QRectF& a, const QRectF& b) {
    // Shared edges count as meeting. A level line at y 2 has a box of no height, yet meets a
    // region from y 0 to 5, since 2 <= 5 and 0 <= 2.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

// The arc from `start` counter-clockwise to `end`, in degrees as Qt takes them.
double SweepOf(const Annotation& arc) {
    // The remainder keeps the sign of the difference, so a negative one gets a full turn added:
    // from 270 to 90 degrees is -180, which becomes 180. Equal angles leave 0 and so give a whole
    // turn of 360.
    double sweep = std::fmod(arc.end - arc.start, 2 * std::numbers::pi);
    if (sweep <= 0.0) {
        sweep += 2 * std::numbers::pi;
    }
    return sweep * kDegreesPerRadian;
}

}  // namespace

AnnotationPainter::AnnotationPainter(std::span<const Annotation> annotations,
                                     const std::optional<Sheet>& sheet, AnnotationStyle style)
    : m_style(std::move(style)) {
    // The frame is complete before anything is placed, because Place keeps the address of each
    // element and a later growth of the vector would leave those addresses dangling.
    if (sheet) {
        m_frame = SheetFrame(*sheet);
    }
    m_placed.reserve(m_frame.size() + annotations.size());
    for (const Annotation& annotation : m_frame) {
        Place(annotation);
    }
    for (const Annotation& annotation : annotations) {
        Place(annotation);
    }
    // The sheet's own rectangle counts as well, so the extent covers the paper out to its edges
    // even where nothing is drawn.
    if (sheet) {
        Extend(QRectF(sheet->corner.x, sheet->corner.y, sheet->width, sheet->height));
    }
}

// QRectF::united leaves out a box of no width or height, as a straight line has.
void AnnotationPainter::Extend(const QRectF& box) {
    // The first box is taken as it is; starting from a default rectangle would pull the origin
    // into every extent.
    if (!m_extent) {
        m_extent = box;
        return;
    }
    const double left = std::min(m_extent->left(), box.left());
    const double top = std::min(m_extent->top(), box.top());
    const double right = std::max(m_extent->right(), box.right());
    const double bottom = std::max(m_extent->bottom(), box.bottom());
    m_extent = QRectF(left, top, right - left, bottom - top);
}

void AnnotationPainter::Place(const Annotation& annotation) {
    Placed placed{&annotation, {}, std::nullopt};
    switch (annotation.kind) {
        case AnnotationKind::Text:
            placed.block.emplace(annotation);
            placed.box = placed.block->ModelBox(annotation);
            break;
        case AnnotationKind::Arc:
        case AnnotationKind::Circle:
            // An arc gets the box of its whole circle. At worst it is painted when only its
            // missing part reaches into the region.
            placed.box = Around(annotation.at, annotation.radius);
            break;
        case AnnotationKind::Polygon:
        case AnnotationKind::Polyline:
            placed.box = BoxOf(annotation.points);
            break;
        case AnnotationKind::Junction:
            // A diameter of 0 or less falls back to the default, the same choice PaintOne makes,
            // so that the box fits the dot drawn.
            placed.box =
                Around(annotation.at,
                       (annotation.diameter > 0.0 ? annotation.diameter : kJunctionDiameter) / 2);
            break;
        case AnnotationKind::NoConnect:
            placed.box = Around(annotation.at,
                                (annotation.size > 0.0 ? annotation.size : kNoConnectSize) / 2);
            break;
    }
    Extend(placed.box);
    m_placed.push_back(std::move(placed));
}

void AnnotationPainter::Paint(QPainter& painter, const ModelMapping& map,
                              const QRectF& region) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Placed& placed : m_placed) {
        // A region is null only when its width and height are both 0; one that is merely flat
        // still selects.
        if (region.isNull() || Meets(placed.box, region)) {
            PaintOne(painter, map, placed);
        }
    }
    painter.restore();
}

void AnnotationPainter::PaintOne(QPainter& painter, const ModelMapping& map,
                                 const Placed& placed) const {
    const Annotation& a = *placed.annotation;
    if (a.kind == AnnotationKind::Text) {
        PaintText(painter, map, placed);
        return;
    }
    const QColor colour = m_style.theme.Of(a);
    // The first width found wins: the fixed device width, then the annotation's own stroke, then
    // the style's. A stroke of 0 takes the style's width here, but its pen is switched off below.
    const double width = m_style.deviceStroke
                             ? *m_style.deviceStroke
                             : map.Length(a.stroke && *a.stroke > 0.0 ? *a.stroke : m_style.stroke);
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A cosmetic pen ignores the painter's transform, which keeps a device width the same even
    // when the caller has scaled the painter.
    pen.setCosmetic(m_style.deviceStroke.has_value());
    // A stroke of 0 is a fill alone, under an outline that an object draws.
    if (a.stroke && *a.stroke == 0.0) {
        pen = QPen(Qt::NoPen);
    }
    painter.setPen(pen);
    painter.setBrush(a.fill == Fill::None ? QBrush(Qt::NoBrush) : QBrush(m_style.theme.FillOf(a)));
    const QPointF centre = map(a.at);
    switch (a.kind) {
        case AnnotationKind::Arc: {
            const double r = map.Length(a.radius);
            const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
            QPainterPath path;
            // Qt counts these angles counter-clockwise as seen on the device, so they need no
            // change of sign although y is turned over.
            path.arcMoveTo(box, a.start * kDegreesPerRadian);
            path.arcTo(box, a.start * kDegreesPerRadian, SweepOf(a));
            if (a.fill != Fill::None) {
                // Filling closes the path along its chord, while the stroke follows the arc alone.
                painter.fillPath(path, painter.brush());
            }
            painter.strokePath(path, pen);
            break;
        }
        case AnnotationKind::Circle: {
            const double r = map.Length(a.radius);
            painter.drawEllipse(centre, r, r);
            break;
        }
        case AnnotationKind::Polygon:
            painter.drawPolygon(map.Polygon(a.points));
            break;
        case AnnotationKind::Polyline: {
            const QPolygonF polygon = map.Polygon(a.points);
            if (a.fill != Fill::None) {
                // A polyline is never filled by drawPolyline, so its area is painted first as a
                // polygon without a pen. The outline then follows without the edge from last point
                // to first.
                painter.setPen(Qt::NoPen);
                painter.drawPolygon(polygon);
                painter.setPen(pen);
            }
            painter.drawPolyline(polygon);
            break;
        }
        case AnnotationKind::Junction: {
            const double r = map.Length(a.diameter > 0.0 ? a.diameter : kJunctionDiameter) / 2;
            // A junction is a solid dot in the line colour, whatever stroke or fill the annotation
            // gives.
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(centre, r, r);
            break;
        }
        case AnnotationKind::NoConnect: {
            // Half the side of the square that the cross spans: the default of 1.2192 mm reaches
            // 0.6096 mm each way from the centre.
            const double h = map.Length(a.size > 0.0 ? a.size : kNoConnectSize) / 2;
            painter.drawLine(centre + QPointF(-h, -h), centre + QPointF(h, h));
            painter.drawLine(centre + QPointF(-h, h), centre + QPointF(h, -h));
            break;
        }
        case AnnotationKind::Text:
            break;
    }
}

void AnnotationPainter::PaintText(QPainter& painter, const ModelMapping& map,
                                  const Placed& placed) const {
    const Annotation& a = *placed.annotation;
    const TextBlock& block = *placed.block;
    const double height = map.Length(a.height);
    // With a smallest text of 5 units, a height below 0.5 draws nothing, one from 0.5 up to 5 a
    // bar, and 5 or more the letters. At 0 no text is dropped or reduced to a bar.
    if (height < m_style.smallestText / 10) {
        return;
    }
    // The lines are laid out in the block's own units, so both scales are needed to reach the
    // device. Qt applies the last transform first: the text is scaled, then turned, then moved,
    // which puts the block's origin on the annotation's point.
    const double scale = map.Scale() * block.Scale();
    painter.save();
    painter.translate(map(a.at));
    // The device's y runs down: a turn counter-clockwise on the page is a negative one here.
    painter.rotate(-a.angle * kDegreesPerRadian);
    painter.scale(scale, scale);
    const QColor colour = m_style.theme.Of(a);
    if (height < m_style.smallestText) {
        const QRectF box = block.Box();
        // The bar runs from 30% to 60% of the way down the box: with a top of -100 and a height of
        // 100, from -70 to -40.
        painter.fillRect(
            QRectF(box.left(), box.top() + box.height() * 0.3, box.width(), box.height() * 0.3),
            colour);
    } else {
        painter.setFont(block.Font());
        painter.setPen(colour);
        for (qsizetype i = 0; i < block.Lines().size(); ++i) {
            painter.drawText(block.LineStart(i), block.Lines()[i]);
        }
    }
    painter.restore();
}

}  // namespace morvane::host
