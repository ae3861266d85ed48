/*
 * Abstract interface for showing temporary graphics, which callers add as geometry or as a picture
 * at a position.
 */
#pragma once

#include <cstdint>

#include "platform/Object.h"
#include "platform/Picture.h"

namespace morvane::platform {

// The engine's temporary (preview) graphics.
class IDynamicDisplay : public virtual Object {
  public:
    virtual void Clear() = 0;
    virtual void Refresh() = 0;
    // `style` is a non-const reference, so callers must pass a variable, and an implementation can
    // change it.
    virtual void Add(const Ref<Object>& geometry, std::int32_t& style, std::int32_t mode,
                     std::int32_t flags) = 0;
    virtual void AddPicture(double x, double y, const Ref<Picture>& picture,
                            std::int32_t flags) = 0;
};

}  // namespace morvane::platform
