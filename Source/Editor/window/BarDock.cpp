/*
 * Borrows the command's bar for a dock and trims it to its first row; Release() reverses both.
 * Hold() can be repeated with the same bar, which only sets the height and hides controls again.
 */
#include "window/BarDock.h"

namespace morvane::editor {

BarDock::BarDock(QWidget* parent) : QDockWidget(tr("Gapping"), parent) {
    setObjectName(QStringLiteral("gapBarDock"));
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    // The bar goes when the command ends, not when the dock is closed.
    setFeatures(QDockWidget::DockWidgetMovable);
    hide();
}

void BarDock::Hold(QWidget* bar, int preferredHeight) {
    if (m_bar != bar) {
        Release();
        m_bar = bar;
        setWidget(bar);
        bar->show();
    }
    bar->setFixedHeight(preferredHeight);
    for (QWidget* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // bottom() is the last pixel row inside: at a height of 40, a control ending at 39 stays
        // and one ending at 40 goes. Controls already hidden are not listed, so Release() does not
        // show them.
        if (control->isVisibleTo(bar) && control->geometry().bottom() >= preferredHeight) {
            control->hide();
            m_belowRow.append(control);
        }
    }
    show();
}

void BarDock::Release() {
    hide();
    if (m_bar) {
        m_bar->hide();
        m_bar->setParent(nullptr);
        m_bar->setMinimumHeight(0);
        m_bar->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    for (const QPointer<QWidget>& control : m_belowRow) {
        if (control) {
            control->show();
        }
    }
    m_belowRow.clear();
    m_bar.clear();
}

}  // namespace morvane::editor
