#include "Host/drawing/DrawingExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Host/drawing/DrawingFieldChecks.h"

namespace morvane::host {

namespace {

class Extent {
  public:
    // Whether the extent is still finite with (x, y) in it.
    bool Take(double x, double y) {
        m_xlo = std::min(m_xlo, x);
        m_xhi = std::max(m_xhi, x);
        m_ylo = std::min(m_ylo, y);
        m_yhi = std::max(m_yhi, y);
        return std::isfinite(m_xhi - m_xlo) && std::isfinite(m_yhi - m_ylo);
    }

  private:
    double m_xlo = std::numeric_limits<double>::max();
    double m_xhi = std::numeric_limits<double>::lowest();
    double m_ylo = std::numeric_limits<double>::max();
    double m_yhi = std::numeric_limits<double>::lowest();
};

[[noreturn]] void Refuse(const Place& place, const std::string& field) {
    place.Refuse(field, "lies so far from the rest of the drawing that its extent is not finite");
}

}  // namespace

void CheckExtent(const std::string& file, const DrawingSink& entries) {
    Extent extent;
    for (std::size_t index = 0; index < entries.Count(); ++index) {
        for (std::size_t k = 0; k < entries.PointCount(index); ++k) {
            const Point point = entries.PointAt(index, k);
            if (!extent.Take(point.x, point.y)) {
                const std::string id(entries.Id(index));
                Refuse(Place(file, index, &id), "points[" + std::to_string(k) + "]");
            }
        }
        for (std::size_t k = 0; k < entries.GapCount(index); ++k) {
            const Gap gap = entries.GapAt(index, k);
            if (!extent.Take(gap.x1, gap.y1) || !extent.Take(gap.x2, gap.y2)) {
                const std::string id(entries.Id(index));
                Refuse(Place(file, index, &id), "gaps[" + std::to_string(k) + "]");
            }
        }
    }
}

}  // namespace morvane::host
