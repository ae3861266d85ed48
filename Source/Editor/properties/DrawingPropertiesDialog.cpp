/*
 * Builds the form for an open drawing's file name, identity, units and standard gap, and carries
 * an edited gap back to the drawing. The constructor turns the gap from metres into text in the
 * drawing's units and remembers that text. On OK, accept compares the field with it, parses only
 * text that differs and hands the result to ChangeStandardGap. Text that ParseLength refuses keeps
 * the dialog open.
 */
#include "properties/DrawingPropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/OpenDrawing.h"
#include "properties/GapLength.h"

namespace morvane::editor {

namespace {

// The label has no parent yet; it gets one when the form's layout is installed in the dialog.
QLabel* Shown(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

DrawingPropertiesDialog::DrawingPropertiesDialog(OpenDrawing& drawing, QWidget* parent)
    : QDialog(parent), m_drawing(drawing), m_gap(new QLineEdit), m_problem(new QLabel) {
    setWindowTitle(tr("Drawing Properties"));
    const QString units = QString::fromStdString(drawing.Units());
    const QString id = QString::fromStdString(drawing.Identity());

    // Without a gap of its own the drawing leaves m_shown empty: the field shows its placeholder,
    // and left alone it still equals m_shown in accept.
    if (drawing.StandardGap()) {
        m_shown = NumberText(*drawing.StandardGap(), drawing.Units());
    }
    m_gap->setObjectName(QStringLiteral("standardGap"));
    m_gap->setText(m_shown);
    m_gap->setPlaceholderText(QStringLiteral("standard (0.003 m)"));
    m_gap->setClearButtonEnabled(true);
    auto* useStandard = new QPushButton(tr("Use &Standard"));
    useStandard->setObjectName(QStringLiteral("useStandard"));
    // Push buttons in a dialog are auto-default, so Enter in the field could otherwise press this
    // one and clear the gap.
    useStandard->setAutoDefault(false);
    connect(useStandard, &QPushButton::clicked, m_gap, &QLineEdit::clear);
    auto* gapRow = new QHBoxLayout;
    gapRow->addWidget(m_gap, 1);
    gapRow->addWidget(new QLabel(tr("%1 either side").arg(units)));
    gapRow->addWidget(useStandard);

    auto* form = new QFormLayout;
    form->addRow(tr("File:"),
                 Shown(QFileInfo(QString::fromStdString(drawing.File().string())).fileName(),
                       QStringLiteral("file")));
    form->addRow(tr("Identity:"), Shown(id.isEmpty() ? tr("given when first saved") : id,
                                        QStringLiteral("identity")));
    form->addRow(tr("Units:"), Shown(units, QStringLiteral("units")));
    auto* gapLabel = new QLabel(tr("Standard &gap:"));
    // The row's field is a layout, for which the form sets no buddy itself; this makes Alt+G reach
    // the line edit.
    gapLabel->setBuddy(m_gap);
    form->addRow(gapLabel, gapRow);

    auto* hint = new QLabel(
        tr("From the crossing to each end of a standard gap, in the drawing's units; used by "
           "a click in \"Standard\" size, its preview and Gap All Crossings. Empty: the "
           "standard 0.003 m."));
    hint->setWordWrap(true);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

void DrawingPropertiesDialog::accept() {
    const QString typed = m_gap->text().trimmed();
    std::optional<double> half;
    // In a drawing in metres, 0.00123456789012345 shows as 0.00123456789012; parsing that text
    // again would change a gap nobody edited.
    if (typed == m_shown) {
        half = m_drawing.StandardGap();
    } else if (!typed.isEmpty()) {
        half = ParseLength(typed, m_drawing.Units());
        if (!half) {
            // Both places are filled in one call, so a "%2" typed by the user is shown as typed
            // and not replaced by the units.
            m_problem->setText(tr("\"%1\" is no gap size: give a positive number of %2, or "
                                  "leave it empty for the standard gap.")
                                   .arg(typed, QString::fromStdString(m_drawing.Units())));
            m_problem->show();
            // Room for the reason, below what is already shown.
            adjustSize();
            m_gap->setFocus();
            m_gap->selectAll();
            return;
        }
    }
    // An emptied field arrives here with no value, which takes the drawing back to the standard
    // gap.
    m_drawing.ChangeStandardGap(half);
    QDialog::accept();
}

}  // namespace morvane::editor
