#pragma once

#include <string>
#include <string_view>

#include "Host/convert/QetRouting.h"
#include "Host/convert/XmlTree.h"

namespace morvane::host {

// An attribute as a number; `fallback` when it is missing or no finite number.
double QetNumber(const XmlNode& node, std::string_view key, double fallback = 0.0);

// A definition's terminal faces n, e, s or w; a folio's 0 to 3.
QetFacing QetFacingOf(const std::string& value);

// A step of `length` the way `facing` points, in scene coordinates (y down).
Point QetStep(QetFacing facing, double length);

// An element's own coordinates on the folio: turned by quarter turns clockwise (the
// scene's y runs down), then moved to the element's place.
class QetPlacement {
  public:
    QetPlacement(Point at, int quarters) : m_at(at), m_quarters(((quarters % 4) + 4) % 4) {}

    Point operator()(Point local) const {
        for (int i = 0; i < m_quarters; ++i) {
            local = {-local.y, local.x};
        }
        return {m_at.x + local.x, m_at.y + local.y};
    }

    QetFacing operator()(QetFacing facing) const {
        return static_cast<QetFacing>((static_cast<int>(facing) + m_quarters) % 4);
    }

    int Quarters() const { return m_quarters; }

  private:
    Point m_at;
    int m_quarters;
};

}  // namespace morvane::host
