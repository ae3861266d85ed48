#pragma once

#include <cstdint>

#include "platform/Object.h"

// Members that the library calls by name. An object offers such a member by
// deriving from its Has... interface; a call on an object without it raises
// error 438, a call through an empty reference error 91.
namespace morvane::platform {

class HasType : public virtual Object {
  public:
    virtual std::int32_t Type() = 0;
};

class HasGetGeometry : public virtual Object {
  public:
    virtual Ref<Object> GetGeometry() = 0;
};

// A reference position of a geometry.
class HasXY : public virtual Object {
  public:
    virtual double X() = 0;
    virtual double Y() = 0;
};

class HasMinDistanceFromPoint : public virtual Object {
  public:
    // The smallest distance from (x, y) to the geometry; `further` is the engine's own.
    virtual double MinDistanceFromPoint(double x, double y, double& further) = 0;
};

class HasRepaint : public virtual Object {
  public:
    virtual void Repaint() = 0;
};

class HasRADApplication : public virtual Object {
  public:
    virtual Ref<Object> RADApplication() = 0;
};

class HasDBServer : public virtual Object {
  public:
    virtual Ref<Object> DBServer() = 0;
};

namespace late {

std::int32_t Type(const Ref<Object>& object);
Ref<Object> GetGeometry(const Ref<Object>& object);
double X(const Ref<Object>& object);
double Y(const Ref<Object>& object);
double MinDistanceFromPoint(const Ref<Object>& object, double x, double y, double& further);
void Repaint(const Ref<Object>& object);
Ref<Object> RADApplication(const Ref<Object>& object);
Ref<Object> DBServer(const Ref<Object>& object);

}  // namespace late

}  // namespace morvane::platform
