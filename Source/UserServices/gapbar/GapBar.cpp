/*
 * Runs the gapping bar: it owns the Qt widget, answers what the user has chosen and passes clicks
 * on the heal button to its advised sinks. Construction creates the widget, connects its signals
 * and then sets the starting values, in that order, since the later steps need the widget. Signals
 * enter through AtQtBoundary, so a failing handler does not throw into Qt. Qt may destroy the
 * widget first, so access goes through Widget(), which checks for that.
 */
#include "gapbar/GapBar.h"

#include <algorithm>
#include <utility>

#include "gapbar/QtEventBoundary.h"
#include "platform/Conversions.h"
#include "platform/ErrorConvention.h"
#include "platform/Reference.h"
#include "resources/StringTable.h"

namespace morvane {

namespace {

// The first row of the bar: switch, size and toolbar.
constexpr double kPreferredHeightTwips = 795;
// Reaches past the toolbar's left edge at 3480 twips but stops short of its right edge at 4785.
constexpr double kPreferredWidthTwips = 4000;

}  // namespace

GapBar::GapBar(platform::Ref<platform::IErrorReporter> errorReporter,
               platform::Ref<platform::IScreen> screen)
    : m_errorReporter(std::move(errorReporter)), m_screen(std::move(screen)) {
    // Both services are resolved before any control exists, because later code dereferences them
    // directly.
    platform::Use(m_errorReporter);
    auto& display = platform::Use(m_screen);
    const double twipsPerPixelX = display.TwipsPerPixelX();
    const double twipsPerPixelY = display.TwipsPerPixelY();
    m_widget = new GapBarWidget(twipsPerPixelX, twipsPerPixelY);
    ConnectControls();
    UserControl_Initialize();
}

// The QPointer is null if Qt has already destroyed the widget, and deleting null does nothing, so
// the widget is not deleted twice.
GapBar::~GapBar() {
    delete m_widget.data();
}

bool GapBar::GappingEnabled() {
    return Widget().Check1().checkState() == Qt::Checked;
}

std::int32_t GapBar::GapSize() {
    // The list position is the answer: 0 for Standard, 1 for Manual, and -1 if nothing is
    // selected.
    return Widget().cboSize().currentIndex();
}

void GapBar::EnableHealButton(bool bEnable) {
    Widget().HealButton().setEnabled(bEnable);
}

void GapBar::Advise(IGapBarEvents* sink) {
    if (sink == nullptr) {
        platform::Raise(platform::ErrorNumber::ObjectNotSet);
    }
    // Advising twice still means one HealAllGaps a click.
    if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) {
        m_sinks.push_back(sink);
    }
}

void GapBar::Unadvise(IGapBarEvents* sink) {
    // Sinks are not owned, and removing one that was not advised changes nothing.
    std::erase(m_sinks, sink);
}

void GapBar::UserControl_Initialize() {
    platform::Guard(*m_errorReporter, "UserControl_Initialize", [this] {
        m_caption = LoadResString(StringId::Caption);
        m_preferredHeight = platform::ToLong(kPreferredHeightTwips / m_screen->TwipsPerPixelY());
        m_preferredWidth = platform::ToLong(kPreferredWidthTwips / m_screen->TwipsPerPixelX());
        QComboBox& cboSize = Widget().cboSize();
        // The widget's constructor has already filled the list, so it is emptied first; otherwise
        // the entries would appear twice and the positions GapSize returns would no longer match
        // two sizes.
        cboSize.clear();
        cboSize.addItem(QStringLiteral("Standard"));
        cboSize.addItem(QStringLiteral("Manual"));
        cboSize.setCurrentIndex(0);
        Widget().HealButton().setEnabled(false);
    });
}

void GapBar::Check1_Click() {
    GapBarWidget& widget = Widget();
    const bool enabled = widget.Check1().checkState() == Qt::Checked;
    widget.lblSize().setEnabled(enabled);
    widget.cboSize().setEnabled(enabled);
    widget.tbarButtons().setEnabled(enabled);
}

void GapBar::tbarButtons_ButtonClick([[maybe_unused]] std::int32_t Button) {
    // A sink may unadvise itself or another while the event goes round.
    const std::vector<IGapBarEvents*> sinks = m_sinks;
    // The copy keeps the loop valid while m_sinks changes, and the lookup in the live list skips a
    // sink removed by an earlier one. A sink advised during the event waits for the next click.
    for (IGapBarEvents* sink : sinks) {
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end()) {
            sink->HealAllGaps();
        }
    }
}

GapBarWidget& GapBar::Widget() const {
    if (m_widget.isNull()) {
        platform::Raise(platform::ErrorNumber::ObjectNotSet);
    }
    return *m_widget;
}

void GapBar::ConnectControls() {
    GapBarWidget& widget = Widget();
    // The widget is the connection's context, so the connection ends with it and the captured
    // pointer is not used after the destructor has deleted the widget.
    QObject::connect(&widget.Check1(), &QCheckBox::clicked, &widget, [this] {
        AtQtBoundary(*m_errorReporter, "Check1_Click", [this] { Check1_Click(); });
    });
    QObject::connect(&widget.HealButton(), &QAction::triggered, &widget, [this] {
        AtQtBoundary(*m_errorReporter, "tbarButtons_ButtonClick",
                     [this] { tbarButtons_ButtonClick(1); });
    });
}

}  // namespace morvane
