/*
 * Shows a count of gaps that have left their crossings beside a button that asks for a refresh. It
 * moves no gaps itself: Show sets the text and visibility, and a click is passed on as
 * RefreshRequested.
 */
#include "window/OffCrossingsBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace morvane::editor {

OffCrossingsBar::OffCrossingsBar(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_refresh(new QPushButton(tr("Refresh"), this)) {
    setObjectName(QStringLiteral("offCrossings"));
    m_text->setObjectName(QStringLiteral("offCrossingsText"));
    m_refresh->setObjectName(QStringLiteral("refreshGapsNow"));
    m_refresh->setToolTip(tr("Move each gap back over its crossing, where the two still cross"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon);
    layout->addWidget(m_text);
    layout->addWidget(m_refresh);
    // Signal connected to signal, so a click leaves the notice up until Show is called with 0.
    connect(m_refresh, &QPushButton::clicked, this, &OffCrossingsBar::RefreshRequested);
    // Hidden explicitly, as a child widget otherwise appears together with its parent.
    hide();
}

void OffCrossingsBar::Show(std::size_t off) {
    if (off == 0) {
        hide();
        return;
    }
    m_text->setText(off == 1 ? tr("1 gap is no longer over its crossing:")
                             : tr("%1 gaps are no longer over their crossings:").arg(off));
    show();
}

}  // namespace morvane::editor
