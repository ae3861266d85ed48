#pragma once

#include <string>
#include <vector>

#include "library/loader/ControlRef.h"

class QCheckBox;
class QComboBox;
class QToolButton;
class QWidget;

namespace morvane::host {

// The gap bar on the host's ribbon, worked as a user works it: through the Qt controls
// of the widget the control hands over, so that a disabled control takes nothing.
class HostedGapBar {
  public:
    // Raises std::runtime_error when the control shows no widget or the widget lacks
    // one of the bar's controls.
    explicit HostedGapBar(loader::ControlRef bar);

    const loader::ControlRef& Control() const { return m_bar; }

    // Clicks "Gap/Ungap" until it shows `on`.
    void ClickGapUntil(bool on);
    // Chooses the entry with that text; false when the list has none.
    bool ChooseSize(const std::string& entry);
    void ClickHeal();

    std::vector<std::string> SizeEntries() const;
    // The height the bar asks the ribbon for, in pixels.
    int PreferredHeight() const;

  private:
    loader::ControlRef m_bar;
    QCheckBox* m_check1;
    QComboBox* m_cboSize;
    QToolButton* m_healButton;
};

}  // namespace morvane::host
