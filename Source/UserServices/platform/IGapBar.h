#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"

namespace morvane {

// The bar's one event.
class IGapBarEvents {
  public:
    virtual void HealAllGaps() = 0;

  protected:
    ~IGapBarEvents() = default;
};

// The automation face of the ribbon bar (published as _GapBar).
class IGapBar : public virtual platform::Object {
  public:
    virtual bool RibbonBar() = 0;
    virtual void SetRibbonBar(bool value) = 0;
    virtual std::string Caption() = 0;
    virtual void SetCaption(const std::string& value) = 0;
    virtual std::int32_t PreferredWidth() = 0;
    virtual void SetPreferredWidth(std::int32_t value) = 0;
    virtual std::int32_t PreferredHeight() = 0;
    virtual void SetPreferredHeight(std::int32_t value) = 0;
    virtual std::int32_t PreferredDockState() = 0;
    virtual void SetPreferredDockState(std::int32_t value) = 0;

    virtual bool GappingEnabled() = 0;
    // 0 standard, 1 manual, -1 when nothing is selected.
    virtual std::int32_t GapSize() = 0;
    virtual void EnableHealButton(bool enable) = 0;

    // HealAllGaps goes to every advised sink until it is unadvised.
    virtual void Advise(IGapBarEvents* sink) = 0;
    virtual void Unadvise(IGapBarEvents* sink) = 0;
};

}  // namespace morvane
