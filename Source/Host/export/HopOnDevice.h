#pragma once

#include <QPainterPath>
#include <QPointF>
#include <functional>
#include <vector>

#include "Host/export/Hops.h"

namespace morvane::host {

// A hop's path on a device whose points `map` places (y down): its straight stretches as
// lines, its half circles as two quarter circles each.
QPainterPath HopOnDevice(const std::vector<HopVertex>& hop,
                         const std::function<QPointF(const Point&)>& map);

}  // namespace morvane::host
