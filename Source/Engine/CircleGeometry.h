#pragma once

#include "Engine/EngineGeometry.h"
#include "Engine/Shape.h"
#include "platform/Geometry.h"

namespace morvane::engine {

// A transient circle (or ellipse) outline; sizes are diameters. X and Y answer the
// centre. A new circle has diameter zero and acts as a point.
class CircleGeometry final : public EngineGeometry, public virtual platform::ICircle {
  public:
    // Refuses non-finite values, negative diameters and exactly one zero diameter.
    void SetCenterAndSize(double x, double y, double a, double b, double rotation) override;
    void SetCenter(double x, double y) override;

    double X() override;
    double Y() override;
    // Distance to the outline; raises NotSupported for an ellipse that is not a
    // circle. `further` receives the same distance.
    double MinDistanceFromPoint(double x, double y, double& further) override;

    const CircleShape& Outline() const { return m_shape; }
    GeometryView View() const override;
    Shape Snapshot() const override { return m_shape; }

  private:
    CircleShape m_shape;
};

}  // namespace morvane::engine
