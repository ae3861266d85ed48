#pragma once

#include <optional>
#include <vector>

#include "platform/Gap.h"
#include "platform/Geometry.h"
#include "platform/Point.h"
#include "state/GappingContext.h"

namespace morvane {

// Intersection points, closest points and the perpendicular of the bound connector.
class ConnectorGeometry {
  public:
    explicit ConnectorGeometry(GappingContext& context) : m_context(context) {}

    // One point where `geometry` meets the connector (the one nearest the pointer
    // when there are several). None when no point could be computed: the failure
    // has been reported.
    std::optional<platform::Point> GetIntersectionPoint(
        const platform::Ref<platform::Object>& geometry);
    // A new point geometry at the connector's point nearest (x, y); empty after a
    // reported failure.
    platform::Ref<platform::IPoint> FindClosestPoint(double x, double y);
    // The angle across `gap`; 0 after a reported failure.
    double PerpendicularAngle(const platform::Gap& gap);

  private:
    GappingContext& m_context;
    // Filled by each intersection, kept so that the scan's crossing after crossing
    // reuses them.
    std::vector<double> m_points;
    std::vector<bool> m_flags;
};

}  // namespace morvane
