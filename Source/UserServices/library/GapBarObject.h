#pragma once

#include "gapbar/GapBar.h"
#include "library/ControlObject.h"
#include "platform/ControlSites.h"
#include "platform/IGapBar.h"

namespace morvane::server {

// GapBar behind the binary interface _GapBar; its HealAllGaps goes out through __GapBar.
class GapBarObject final : public ControlObject, private IGapBarEvents {
  public:
    explicit GapBarObject(const GapBarSite& site);
    ~GapBarObject() override;

  private:
    void Call(const typeinfo::Function& function, const automation::Arguments& args,
              MvValue& result) override;
    void* Widget() override;
    void HealAllGaps() override;

    GapBar m_bar;
};

}  // namespace morvane::server
