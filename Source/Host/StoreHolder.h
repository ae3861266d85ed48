#pragma once

#include <memory>

#include "Host/GapStore.h"
#include "platform/HostServices.h"

namespace morvane::host {

// The component a sheet creates for kGapStoreClassId: it holds one new, empty store,
// which tells `stored` where it is attached.
class StoreHolder final : public platform::IStoreHolder {
  public:
    explicit StoreHolder(std::weak_ptr<StoredObjects> stored = {})
        : m_store(std::make_shared<GapStore>(Gaps{}, std::move(stored))) {}

    platform::Ref<platform::Object> Store() override { return m_store; }

  private:
    platform::Ref<GapStore> m_store;
};

}  // namespace morvane::host
