#pragma once

#include <cstdint>

#include "platform/Object.h"

namespace morvane::platform {

// What the command control delivers to the control it is sited on.
class ICommandControlEvents {
  public:
    virtual void Initialize() = 0;
    virtual void Terminate() = 0;

  protected:
    ~ICommandControlEvents() = default;
};

// What the mouse control delivers: button (1 left, 2 right), an integer, the
// pointer in model units, an 8-byte value, an object, a Long, the located object.
class IMouseControlEvents {
  public:
    virtual void MouseClick(std::int16_t button, std::int32_t shift, double x, double y,
                            std::int64_t value, const Ref<Object>& object, std::int32_t flags,
                            const Ref<Object>& located) = 0;
    virtual void MouseMove(std::int16_t button, std::int32_t shift, double x, double y,
                           std::int64_t value, const Ref<Object>& object, std::int32_t flags,
                           const Ref<Object>& located) = 0;

  protected:
    ~IMouseControlEvents() = default;
};

class ICommandControl : public virtual Object {
  public:
    // The host application.
    virtual Ref<Object> Application() = 0;
    virtual void SetCommand(const Ref<Object>& command) = 0;
    virtual void SetDone(bool done) = 0;
    // Events go to this sink from now on (nullptr: nowhere).
    virtual void Site(ICommandControlEvents* sink) = 0;
};

class IMouseControl : public virtual Object {
  public:
    virtual double PointerX() = 0;
    virtual double PointerY() = 0;
    virtual void SetLocateHighlight(bool on) = 0;
    virtual void Site(IMouseControlEvents* sink) = 0;
};

}  // namespace morvane::platform
