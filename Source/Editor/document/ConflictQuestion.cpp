/*
 * Puts a recording conflict to the user in a modal box and turns the button pressed into a
 * ConflictDecision.
 */
#include "document/ConflictQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace morvane::editor {

ConflictDecision AskAboutConflict(QWidget* parent, const std::string& connector) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Morvane"),
                    QObject::tr("Someone else recorded the gaps of %1 after this drawing was "
                                "opened. Keep mine, recording the gaps shown here over theirs, "
                                "or take theirs in place of the ones shown here?")
                        .arg(QString::fromStdString(connector)),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("recordConflict"));
    // Neither button has a reject or no role, so Qt finds no escape button, and Esc or closing the
    // window does not end the box.
    QPushButton* mine = box.addButton(QObject::tr("Keep mine"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("Take theirs"), QMessageBox::DestructiveRole);
    // Enter keeps the gaps shown here.
    box.setDefaultButton(mine);
    box.exec();
    return box.clickedButton() == mine ? ConflictDecision::KeepMine : ConflictDecision::TakeTheirs;
}

}  // namespace morvane::editor
