/*
 * Builds a warning icon, a text and a Retry button in a row, and shows or hides the whole row by
 * the count given to Show. It records nothing itself: a click on Retry is passed on as
 * RetryRequested, and the text changes only with the next Show.
 */
#include "window/PendingRecordsBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace morvane::editor {

PendingRecordsBar::PendingRecordsBar(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_retry(new QPushButton(tr("Retry"), this)) {
    setObjectName(QStringLiteral("pendingRecords"));
    m_text->setObjectName(QStringLiteral("pendingRecordsText"));
    m_retry->setObjectName(QStringLiteral("retryRecords"));
    m_retry->setToolTip(tr("Record the connectors held back in the database again"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon);
    layout->addWidget(m_text);
    layout->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this, &PendingRecordsBar::RetryRequested);
    // Hidden from the start, so no warning appears before Show reports a count above zero.
    hide();
}

void PendingRecordsBar::Show(std::size_t pending, bool retryable) {
    if (pending == 0) {
        hide();
        return;
    }
    m_text->setText(pending == 1
                        ? tr("1 connector is not recorded in the database yet")
                        : tr("%1 connectors are not recorded in the database yet").arg(pending));
    // When not retryable the warning stays up but Retry is greyed out.
    m_retry->setEnabled(retryable);
    show();
}

}  // namespace morvane::editor
