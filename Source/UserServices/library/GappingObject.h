#pragma once

#include "command/Gapping.h"
#include "command/GappingSite.h"
#include "library/ControlObject.h"

namespace morvane::server {

// Gapping behind the binary interface _Gapping.
class GappingObject final : public ControlObject {
  public:
    explicit GappingObject(const GappingSite& site);

  private:
    void Call(const typeinfo::Function& function, const automation::Arguments& args,
              MvValue& result) override;

    Gapping m_gapping;
};

}  // namespace morvane::server
