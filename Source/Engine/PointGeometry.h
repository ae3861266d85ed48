#pragma once

#include "Engine/EngineGeometry.h"
#include "Engine/Point.h"
#include "platform/Geometry.h"

namespace morvane::engine {

// A transient point; a new point is at the origin.
class PointGeometry final : public EngineGeometry, public virtual platform::IPoint {
  public:
    void Set(double x, double y) override;
    // Back at the origin, as a new point.
    void Reset() { m_at = {}; }
    Point At() const { return m_at; }
    double X() override { return m_at.x; }
    double Y() override { return m_at.y; }
    // `further` receives the same distance.
    double DistanceTo(double x, double y, double& further) override;
    double MinDistanceFromPoint(double x, double y, double& further) override;

    GeometryView View() const override { return m_at; }
    Shape Snapshot() const override { return PointShape{m_at}; }

  private:
    Point m_at;
};

}  // namespace morvane::engine
