/*
 * Works the gap bar's control through the Qt widgets inside it. The constructor finds the check
 * box, the size list and the heal button by object name and throws if one is missing, so the click
 * methods use the stored pointers unchecked. Those pointers are not owned and hold only as long as
 * the bar's widget lives.
 */
#include "Host/session/HostedGapBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <stdexcept>

#include "library/MemberIds.h"

namespace morvane::host {

namespace {

QWidget& BarWidget(const loader::ControlRef& bar) {
    QWidget* widget = bar.Widget();
    if (widget == nullptr) {
        throw std::runtime_error("the gap bar shows no widget");
    }
    return *widget;
}

template <class Control>
Control* Find(QWidget& bar, const char* name) {
    auto* found = bar.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("the gap bar has no ") + name);
    }
    return found;
}

// Button 1 of the toolbar, "Heal All Gaps on this object".
QToolButton* HealButton(QWidget& bar) {
    QToolBar* toolbar = Find<QToolBar>(bar, "tbarButtons");
    const auto actions = toolbar->actions();
    auto* button = actions.isEmpty()
                       ? nullptr
                       : qobject_cast<QToolButton*>(toolbar->widgetForAction(actions.first()));
    if (button == nullptr) {
        throw std::runtime_error("the gap bar's tbarButtons has no button");
    }
    return button;
}

}  // namespace

// m_bar is initialised first, and the lookups read it rather than the parameter, which has been
// moved from.
HostedGapBar::HostedGapBar(loader::ControlRef bar)
    : m_bar(std::move(bar)),
      m_check1(Find<QCheckBox>(BarWidget(m_bar), "Check1")),
      m_cboSize(Find<QComboBox>(BarWidget(m_bar), "cboSize")),
      m_healButton(HealButton(BarWidget(m_bar))) {}

// A box that already shows the wanted state gets no click. A disabled one ignores click(), so the
// loop gives up after two.
void HostedGapBar::ClickGapUntil(bool on) {
    // A two-state box shows each state within two clicks.
    for (int click = 0; click < 2 && m_check1->isChecked() != on; ++click) {
        m_check1->click();
    }
}

bool HostedGapBar::ChooseSize(const std::string& entry) {
    const int index = m_cboSize->findText(QString::fromStdString(entry));
    if (index < 0) {
        return false;
    }
    // A disabled list keeps its choice, yet the answer is still true because the entry exists.
    if (m_cboSize->isEnabled()) {
        m_cboSize->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // here.
        emit m_cboSize->activated(index);
    }
    return true;
}

void HostedGapBar::ClickHeal() {
    m_healButton->click();
}

std::vector<std::string> HostedGapBar::SizeEntries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < m_cboSize->count(); ++i) {
        entries.push_back(m_cboSize->itemText(i).toStdString());
    }
    return entries;
}

int HostedGapBar::PreferredHeight() const {
    return std::get<std::int32_t>(m_bar.Get(dispid::PreferredHeight));
}

}  // namespace morvane::host
