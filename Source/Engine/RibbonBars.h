#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineApplication.h"

namespace morvane::engine {

// A place on a ribbon bar that hosts one control.
class RibbonControl final : public platform::IRibbonControl {
  public:
    explicit RibbonControl(platform::Ref<platform::Object> hosted) : m_hosted(std::move(hosted)) {}

    platform::Ref<platform::Object> Object() override { return m_hosted; }

  private:
    platform::Ref<platform::Object> m_hosted;
};

class RibbonControls final : public platform::IRibbonControls {
  public:
    // 1-based; raises OutOfRange outside 1..Count().
    platform::Ref<platform::IRibbonControl> Item(std::int16_t index) override;

    // Hosts `control` in a new place; answers its index.
    std::int16_t Add(platform::Ref<platform::Object> control);
    std::int16_t Count() const { return static_cast<std::int16_t>(m_items.size()); }

  private:
    std::vector<platform::Ref<RibbonControl>> m_items;
};

class RibbonBar final : public platform::IRibbonBar {
  public:
    RibbonBar();

    platform::Ref<platform::IRibbonControls> Controls() override { return m_controls; }
    const platform::Ref<RibbonControls>& EngineControls() const { return m_controls; }

  private:
    platform::Ref<RibbonControls> m_controls;
};

class RibbonBars final : public platform::IRibbonBars {
  public:
    // Raises OutOfRange for a key no bar has.
    platform::Ref<platform::IRibbonBar> Item(const std::string& key) override;

    // The bar with that key, made when there is none yet.
    platform::Ref<RibbonBar> Add(const std::string& key);

  private:
    std::vector<std::pair<std::string, platform::Ref<RibbonBar>>> m_bars;
};

}  // namespace morvane::engine
