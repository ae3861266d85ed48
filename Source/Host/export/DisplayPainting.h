#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>
#include <functional>
#include <span>

#include "Engine/DynamicDisplay.h"

class QPainter;

namespace morvane::host {

// How a dynamic display falls on a paint device: where a model point lies there, how
// long a model length is, the pen each shape is drawn with, and the dot of a point.
struct DisplayDevice {
    std::function<QPointF(double x, double y)> point;
    std::function<double(double length)> length;
    std::function<QPen(const engine::ShapeItem&)> pen;
    QColor dot;
    double dotRadius = 0.0;
};

// Paints the display's shapes and, above every shape, its cursor pictures: a picture's
// top left pixel at its position, one pixel a device unit, its mask colour left out.
void PaintDisplay(QPainter& painter, std::span<const engine::DisplayItem> display,
                  const DisplayDevice& device);

}  // namespace morvane::host
