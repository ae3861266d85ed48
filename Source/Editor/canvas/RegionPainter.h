#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <cmath>
#include <stop_token>

#include "Engine/Point.h"

class QPainter;

namespace morvane::editor {

// A region of the drawing as a paint device shows it: the model point at the device's
// top left corner, the model units a pixel and the size in pixels; y up in the model,
// down on the device.
struct RegionView {
    static constexpr double kSnap = 64.0;

    engine::Point topLeft;
    double unitsPerPixel = 1.0;
    QSize size;

    // Snapped to a 64th of a pixel, finer than antialiasing tells apart, so that regions
    // whose corners lie whole pixels apart place a point alike, rounding aside.
    QPointF Pixel(double x, double y) const {
        return {std::round((x - topLeft.x) / unitsPerPixel * kSnap) / kSnap,
                std::round((topLeft.y - y) / unitsPerPixel * kSnap) / kSnap};
    }
    // The model box of the region grown by `margin` pixels on every side.
    engine::Box Box(double margin) const {
        const double grow = margin * unitsPerPixel;
        return {{topLeft.x - grow, topLeft.y - size.height() * unitsPerPixel - grow},
                {topLeft.x + size.width() * unitsPerPixel + grow, topLeft.y + grow}};
    }
    // The region of the pixels `part` of this one, at the same zoom.
    RegionView Part(const QRect& part) const {
        return {{topLeft.x + part.x() * unitsPerPixel, topLeft.y - part.y() * unitsPerPixel},
                unitsPerPixel,
                part.size()};
    }
};

// Paints what lies in a region of a drawing. A painter is asked for regions of one
// drawing from several threads at once, so it reads only what stays as it is while it
// paints.
class RegionPainter {
  public:
    virtual ~RegionPainter() = default;

    // Paints onto a device that shows `view` from its top left corner, leaving its
    // background as it is; gives up, leaving the picture unfinished, once `stop` asks.
    virtual void Paint(QPainter& painter, const RegionView& view, std::stop_token stop) const = 0;
    // How many pixels beyond an object's range box its paint may reach.
    virtual int Reach() const = 0;
};

}  // namespace morvane::editor
