/*
 * Presents the outcome of a gapping run that skipped crossings: the reason, a button offering a
 * fitting gap when there is one, and a list for jumping to a crossing. Show copies what it needs
 * from the outcome into m_fitting and m_at, and the two handlers read those copies when the user
 * clicks or chooses.
 */
#include "window/SkippedCrossingsBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "properties/GapLength.h"

namespace morvane::editor {

SkippedCrossingsBar::SkippedCrossingsBar(QWidget* parent)
    : QWidget(parent),
      m_reason(new QLabel(this)),
      m_fit(new QPushButton(this)),
      m_list(new QComboBox(this)) {
    setObjectName(QStringLiteral("skippedCrossings"));
    m_reason->setObjectName(QStringLiteral("skippedReason"));
    m_fit->setObjectName(QStringLiteral("useFittingGap"));
    m_fit->setToolTip(tr("Make this the drawing's own gap and gap the crossings again"));
    m_list->setObjectName(QStringLiteral("skippedList"));
    m_list->setToolTip(tr("Choose a skipped crossing to zoom to it"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_reason);
    layout->addWidget(m_fit);
    layout->addWidget(m_list);
    connect(m_fit, &QPushButton::clicked, this, [this] {
        if (m_fitting) {
            emit FittingGapChosen(*m_fitting);
        }
    });
    // activated comes only from the user's choice, so refilling the list in Show emits nothing,
    // and choosing the same entry again still shows its crossing.
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        // The first entry names the list.
        if (index > 0) {
            // The heading shifts the entries by one: entry 3 is the crossing at m_at[2].
            emit CrossingChosen(m_at[static_cast<std::size_t>(index - 1)]);
        }
    });
    hide();
}

void SkippedCrossingsBar::Show(const GapAllOutcome& outcome, const std::string& units) {
    if (outcome.skipped.empty()) {
        Clear();
        return;
    }
    m_reason->setText(outcome.reason);
    // Kept as given, since the signal sends this value; only the button's label is written in the
    // drawing's units.
    m_fitting = outcome.fitting;
    m_fit->setVisible(m_fitting.has_value());
    if (m_fitting) {
        m_fit->setText(tr("Use a fitting gap (%1)").arg(LengthText(*m_fitting, units)));
    }
    m_list->clear();
    // m_at and the list are emptied and filled in step, as an entry finds its point by index
    // alone.
    m_at.clear();
    m_list->addItem(tr("Show a skipped crossing"));
    for (const SkippedCrossing& skipped : outcome.skipped) {
        m_list->addItem(skipped.text);
        m_at.push_back(skipped.at);
    }
    show();
}

void SkippedCrossingsBar::Clear() {
    m_fitting.reset();
    m_at.clear();
    m_list->clear();
    hide();
}

}  // namespace morvane::editor
