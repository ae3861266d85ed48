#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <vector>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// Model metres, y up, to device units, y down, at one scale both ways.
class ModelMapping {
  public:
    // The model box `extent` at `unitsPerMetre`, its top left corner at `origin`.
    ModelMapping(const QRectF& extent, double unitsPerMetre, const QPointF& origin)
        : m_scale(unitsPerMetre),
          m_offset(origin.x() - extent.left() * unitsPerMetre,
                   origin.y() + extent.bottom() * unitsPerMetre) {}
    // The model's origin at `deviceOfOrigin`.
    ModelMapping(double unitsPerMetre, const QPointF& deviceOfOrigin)
        : m_scale(unitsPerMetre), m_offset(deviceOfOrigin) {}

    QPointF operator()(double x, double y) const {
        return {x * m_scale + m_offset.x(), m_offset.y() - y * m_scale};
    }
    QPointF operator()(const Point& p) const { return (*this)(p.x, p.y); }
    double Length(double metres) const { return metres * m_scale; }
    double Scale() const { return m_scale; }

    QPolygonF Polygon(const std::vector<Point>& points) const {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(points.size()));
        for (const Point& point : points) {
            polygon << (*this)(point);
        }
        return polygon;
    }

  private:
    double m_scale;
    QPointF m_offset;
};

}  // namespace morvane::host
