#pragma once

#include "Engine/GeometryView.h"
#include "Engine/Shape.h"
#include "platform/Geometry.h"
#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane::engine {

// What every geometry of this engine is: a reference position (X, Y), a distance
// from a point, a view for the algorithms and a copy of its shape for the display.
class EngineGeometry : public virtual platform::IGeometry,
                       public virtual platform::HasXY,
                       public virtual platform::HasMinDistanceFromPoint {
  public:
    virtual GeometryView View() const = 0;
    virtual Shape Snapshot() const = 0;
};

// The engine geometry behind `object`: raises ObjectNotSet when it is empty and
// TypeMismatch when it is not a geometry of this engine.
const EngineGeometry& GeometryOf(const platform::Ref<platform::Object>& object);

}  // namespace morvane::engine
