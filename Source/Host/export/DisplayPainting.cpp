/*
 * Paints a list of display items in two passes, shapes and then pictures, so that the order in
 * which they are mixed in the list cannot put a shape over a picture. Positions and lengths go
 * through the functions of the DisplayDevice, which must be set before the call: an empty
 * std::function throws when called. The painter's pen and brush are left as the last shape set
 * them.
 */
#include "Host/export/DisplayPainting.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <numbers>
#include <type_traits>

namespace morvane::host {

namespace {

// The picture with its mask colour left out.
QImage ImageOf(const platform::Picture& picture) {
    // Format_RGB32 ignores the fourth byte of a pixel; after the conversion to ARGB32 every pixel
    // is opaque.
    const QImage image =
        QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(),
               picture.Height(), picture.Width() * 4, QImage::Format_RGB32)
            .convertToFormat(QImage::Format_ARGB32);
    QImage masked = image;
    // The mask compares whole pixels, alpha included, so the colour needs 0xFF on top to match.
    // Matching pixels become 0 in the mask and the others 255, which then serve as alpha.
    masked.setAlphaChannel(
        image.createMaskFromColor(0xFF000000u | picture.MaskColour(), Qt::MaskOutColor)
            .convertToFormat(QImage::Format_Grayscale8));
    return masked;
}

void PaintShape(QPainter& painter, const engine::ShapeItem& item, const DisplayDevice& device) {
    painter.setPen(device.pen(item));
    // Reset for each shape, as a point before it leaves the dot's brush set and a circle would be
    // filled.
    painter.setBrush(Qt::NoBrush);
    std::visit(
        [&](const auto& shape) {
            using Kind = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Kind, engine::PointShape>) {
                painter.setBrush(device.dot);
                painter.drawEllipse(device.point(shape.at.x, shape.at.y), device.dotRadius,
                                    device.dotRadius);
            } else if constexpr (std::is_same_v<Kind, engine::LineShape>) {
                painter.drawLine(device.point(shape.from.x, shape.from.y),
                                 device.point(shape.to.x, shape.to.y));
            } else if constexpr (std::is_same_v<Kind, engine::CircleShape>) {
                // Turning about the centre needs the origin there; restore() keeps the turn from
                // reaching later shapes.
                painter.save();
                painter.translate(device.point(shape.centre.x, shape.centre.y));
                // The model turns anticlockwise with y up; the device's y is down.
                painter.rotate(-shape.rotation * 180.0 / std::numbers::pi);
                // a and b are full axes, while drawEllipse takes radii.
                painter.drawEllipse(QPointF(), device.length(shape.a / 2),
                                    device.length(shape.b / 2));
                painter.restore();
            } else {
                QPolygonF polygon;
                for (const engine::Point& point : shape.points) {
                    polygon << device.point(point.x, point.y);
                }
                painter.drawPolyline(polygon);
            }
        },
        item.shape);
}

void PaintPicture(QPainter& painter, const engine::PictureItem& item, const DisplayDevice& device) {
    // A missing picture counts as size 0 and is skipped. The factors are widened before they are
    // multiplied, so the product does not overflow an int.
    const auto size = static_cast<std::size_t>(item.picture ? item.picture->Width() : 0) *
                      static_cast<std::size_t>(item.picture ? item.picture->Height() : 0);
    if (item.picture && size > 0 && item.picture->Pixels().size() >= size) {
        painter.drawImage(device.point(item.x, item.y), ImageOf(*item.picture));
    }
}

}  // namespace

void PaintDisplay(QPainter& painter, std::span<const engine::DisplayItem> display,
                  const DisplayDevice& device) {
    for (const engine::DisplayItem& item : display) {
        if (const auto* shape = std::get_if<engine::ShapeItem>(&item)) {
            PaintShape(painter, *shape, device);
        }
    }
    for (const engine::DisplayItem& item : display) {
        if (const auto* picture = std::get_if<engine::PictureItem>(&item)) {
            PaintPicture(painter, *picture, device);
        }
    }
}

}  // namespace morvane::host
