#pragma once

#include <cstdint>
#include <vector>

#include "platform/EngineApplication.h"

namespace morvane::engine {

class SelectSet final : public platform::ISelectSet {
  public:
    std::int32_t Count() override;
    // 1-based; raises OutOfRange outside 1..Count().
    platform::Ref<platform::Object> Item(std::int16_t index) override;
    void RemoveAll() override;

    // The host's side: replace or extend the selection.
    void Replace(std::vector<platform::Ref<platform::Object>> objects);
    void Add(platform::Ref<platform::Object> object);
    const std::vector<platform::Ref<platform::Object>>& Items() const { return m_items; }

  private:
    std::vector<platform::Ref<platform::Object>> m_items;
};

}  // namespace morvane::engine
