#pragma once

#include <memory>

#include "Host/records/GapStore.h"
#include "platform/HostServices.h"

namespace morvane::host {

// The component a sheet creates for kGapStoreClassId: it holds one new, empty store.
class StoreHolder final : public platform::IStoreHolder {
  public:
    StoreHolder() : m_store(std::make_shared<GapStore>(Gaps{})) {}

    platform::Ref<platform::Object> Store() override { return m_store; }

  private:
    platform::Ref<GapStore> m_store;
};

}  // namespace morvane::host
