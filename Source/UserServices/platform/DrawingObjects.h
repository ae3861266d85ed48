#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane::platform {

inline constexpr std::int32_t kConnectorType = -773244111;  // 0xD1E93B31
inline constexpr std::int32_t kLineType = -126503776;       // 0xF875B4A0

// An object drawn on a sheet. Type and GetGeometry are also called by name.
class IDrawingObject : public virtual HasType, public virtual HasGetGeometry {
  public:
    virtual void GetRange(double& xlo, double& ylo, double& xhi, double& yhi) = 0;
    virtual Ref<IGeometry> Geometry() = 0;
    // The gap store held for this object, or empty.
    virtual Ref<Object> Gaps() = 0;
    // Used by a gap store when it is attached.
    virtual void SetGaps(const Ref<Object>& store) = 0;
};

class IConnector : public virtual Object {
  public:
    virtual Ref<IDrawingObject> Graphic() = 0;
    // count vertices; xy holds x at 2i and y at 2i + 1; flags are the engine's own.
    virtual void GetVertices(std::int32_t& count, std::vector<double>& xy,
                             std::vector<std::int32_t>& flags) = 0;
};

}  // namespace morvane::platform
