#pragma once

#include <string>
#include <vector>

#include "gapbar/GapBar.h"
#include "platform/Object.h"

namespace morvane::host {

// The gap bar on the host's ribbon, worked as a user works it: through its Qt
// controls, so that a disabled control takes nothing.
class HostedGapBar {
  public:
    explicit HostedGapBar(platform::Ref<GapBar> bar) : m_bar(std::move(bar)) {}

    const platform::Ref<GapBar>& Bar() const { return m_bar; }

    // Clicks "Gap/Ungap" until it shows `on`.
    void ClickGapUntil(bool on);
    // Chooses the entry with that text; false when the list has none.
    bool ChooseSize(const std::string& entry);
    void ClickHeal();

    std::vector<std::string> SizeEntries() const;

  private:
    platform::Ref<GapBar> m_bar;
};

}  // namespace morvane::host
