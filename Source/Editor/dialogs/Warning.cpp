/*
 * Returns at once after writing to standard error during play; otherwise blocks in a message box
 * until it is closed.
 */
#include "dialogs/Warning.h"

#include <QMessageBox>
#include <iostream>

namespace morvane::editor {

void Warn(QWidget& parent, bool playing, const QString& text) {
    if (playing) {
        std::cerr << "morvane: " << text.toStdString() << '\n';
        return;
    }
    QMessageBox::warning(&parent, QObject::tr("Morvane"), text);
}

}  // namespace morvane::editor
