/*
 * Declares a gap bar that is all public state: tests preset what the bar answers and look
 * afterwards at what the command wrote to it. The overrides add a journal entry to each access
 * made through the interface, and events go out to the sinks gathered by Advise.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/IGapBar.h"
#include "support/Fake.h"

namespace morvane::fake {

class GapBar final : public IGapBar, public Fake {
  public:
    GapBar(std::shared_ptr<Journal> journal, std::string label = "GapBar")
        : Fake(std::move(journal), "GapBar", std::move(label)) {}

    bool ribbonBar = false;
    std::string caption;
    std::int32_t preferredWidth = 0;
    std::int32_t preferredHeight = 0;
    std::int32_t preferredDockState = 0;
    // Starts as true, so a test of disabled gapping has to clear it.
    bool gappingEnabled = true;
    // 0 standard, 1 manual.
    std::int32_t gapSize = 0;
    // What EnableHealButton was last given; empty until it is called.
    std::optional<bool> healButtonEnabled;
    // Bare pointers, not owned: a sink has to unadvise before it is destroyed if the event may be
    // raised again.
    std::vector<IGapBarEvents*> sinks;

    bool RibbonBar() override;
    void SetRibbonBar(bool value) override;
    std::string Caption() override;
    void SetCaption(const std::string& value) override;
    std::int32_t PreferredWidth() override;
    void SetPreferredWidth(std::int32_t value) override;
    std::int32_t PreferredHeight() override;
    void SetPreferredHeight(std::int32_t value) override;
    std::int32_t PreferredDockState() override;
    void SetPreferredDockState(std::int32_t value) override;
    bool GappingEnabled() override;
    std::int32_t GapSize() override;
    void EnableHealButton(bool enable) override;
    void Advise(IGapBarEvents* sink) override;
    void Unadvise(IGapBarEvents* sink) override;

    // The bar's event, delivered to every advised sink in the order they came.
    void RaiseHealAllGaps();
};

}  // namespace morvane::fake
