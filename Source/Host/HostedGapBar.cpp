/*
 * Operates the gap bar by acting on its Qt controls rather than by calling the bar itself.
 */
#include "Host/HostedGapBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace morvane::host {

void HostedGapBar::ClickGapUntil(bool on) {
    QCheckBox& box = m_bar->Widget().Check1();
    // A two-state box shows each state within two clicks.
    for (int click = 0; click < 2 && box.isChecked() != on; ++click) {
        // A disabled box ignores click(), so the loop gives up after two tries.
        box.click();
    }
}

bool HostedGapBar::ChooseSize(const std::string& entry) {
    QComboBox& list = m_bar->Widget().cboSize();
    const int index = list.findText(QString::fromStdString(entry));
    if (index < 0) {
        return false;
    }
    // setCurrentIndex does not send activated, so it is sent here. A disabled list keeps its
    // choice, yet the result is still true.
    if (list.isEnabled()) {
        list.setCurrentIndex(index);
        emit list.activated(index);
    }
    return true;
}

void HostedGapBar::ClickHeal() {
    m_bar->Widget().HealButtonWidget().click();
}

std::vector<std::string> HostedGapBar::SizeEntries() const {
    std::vector<std::string> entries;
    const QComboBox& list = m_bar->Widget().cboSize();
    for (int i = 0; i < list.count(); ++i) {
        entries.push_back(list.itemText(i).toStdString());
    }
    return entries;
}

}  // namespace morvane::host
