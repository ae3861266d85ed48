#pragma once

#include "command/Gapping.h"
#include "library/ControlObject.h"
#include "platform/ControlSites.h"

namespace morvane::server {

// Gapping behind the binary interface _Gapping, and behind the host-only
// MvGappingBinding.
class GappingObject final : public ControlObject {
  public:
    explicit GappingObject(const GappingSite& site);

    MvResult QueryInterface(const MvGuid& iid, void** out) override;

  private:
    struct BindingFace {
        // Must stay the first member, because Of casts a pointer to it into a pointer to the whole
        // BindingFace.
        MvGappingBinding binding;
        GappingObject* owner;
    };
    static GappingObject& Of(MvGappingBinding* self);
    static const MvGappingBindingVtbl kBindingVtbl;

    void Call(const typeinfo::Function& function, const automation::Arguments& args,
              MvValue& result) override;

    Gapping m_gapping;
    BindingFace m_binding;
};

}  // namespace morvane::server
