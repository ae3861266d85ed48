#pragma once

#include "platform/Geometry.h"

namespace morvane::engine {

// Makes the transient geometries: LineGeometry, CircleGeometry, PointGeometry (points
// from the thread's PointPool).
class GeometryFactory final : public platform::IGeometryFactory {
  public:
    platform::Ref<platform::ILine> CreateLine() override;
    platform::Ref<platform::ICircle> CreateCircle() override;
    platform::Ref<platform::IPoint> CreatePoint() override;
};

}  // namespace morvane::engine
