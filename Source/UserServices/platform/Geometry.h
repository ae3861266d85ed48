#pragma once

#include <cstdint>
#include <vector>

#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane::platform {

// Any engine geometry. Reference positions (X, Y) and MinDistanceFromPoint are
// called by name, through HasXY and HasMinDistanceFromPoint.
class IGeometry : public virtual Object {};

enum class Along : bool { TowardStart = false, TowardEnd = true };

// The geometry of a connector's drawing object.
class IConnectorGeometry : public virtual IGeometry {
  public:
    // (cx, cy): the point of the connector closest to (x, y).
    virtual void ClosestPoint(double x, double y, double& cx, double& cy, double& further) = 0;
    // Every point where `other` meets the connector, ordered along the connector
    // (segment by segment, then along each segment); a collinear overlap gives its
    // two end points. Point k (from 0) has x at 2k and y at 2k + 1.
    virtual void Intersections(const Ref<Object>& other, std::int32_t& count,
                               std::vector<double>& points, std::vector<bool>& flags) = 0;
    // Exactly 0.0 when the two geometries meet, touching included.
    virtual double DistanceTo(const Ref<Object>& other, double& a, double& b) = 0;
    // The point `distance` along the connector from (x, y); stops at the first or
    // last vertex.
    virtual void PointAlong(double x, double y, double distance, Along side, double& px,
                            double& py) = 0;
};

class ILine : public virtual IGeometry {
  public:
    virtual void SetEnds(double x1, double y1, double x2, double y2) = 0;
    virtual void SetFromPoint(double x, double y, double angle, double length) = 0;
    virtual double Angle() = 0;
    // Only counts; changes nothing.
    virtual std::int32_t CountIntersections(const Ref<Object>& other) = 0;
};

class ICircle : public virtual IGeometry {
  public:
    // a and b are the two diameters.
    virtual void SetCenterAndSize(double x, double y, double a, double b, double rotation) = 0;
    virtual void SetCenter(double x, double y) = 0;
};

class IPoint : public virtual IGeometry, public virtual HasXY {
  public:
    virtual void Set(double x, double y) = 0;
    virtual double DistanceTo(double x, double y, double& further) = 0;
};

class IGeometryFactory : public virtual Object {
  public:
    virtual Ref<ILine> CreateLine() = 0;
    virtual Ref<ICircle> CreateCircle() = 0;
    virtual Ref<IPoint> CreatePoint() = 0;
};

}  // namespace morvane::platform
