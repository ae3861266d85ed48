/*
 * Asks the user to pick one folio of a project by its label and answers its number, opening the
 * dialog only when there are two or more to choose from.
 */
#include "window/FolioChooser.h"

#include <QInputDialog>
#include <QStringList>

namespace morvane::editor {

std::optional<int> ChooseFolio(QWidget* parent, const std::vector<host::QetFolioEntry>& folios) {
    if (folios.size() <= 1) {
        return folios.empty() ? std::nullopt : std::optional<int>(folios.front().number);
    }
    QStringList items;
    for (const host::QetFolioEntry& folio : folios) {
        items << QObject::tr("%1. %2").arg(folio.number).arg(QString::fromStdString(folio.title));
    }
    bool chosen = false;
    const QString item =
        QInputDialog::getItem(parent, QObject::tr("Open Folio"),
                              QObject::tr("Folio of the project:"), items, 0, false, &chosen);
    if (!chosen) {
        return std::nullopt;
    }
    // The labels stand in folio order, so a label's index is its folio's index. The combo box is
    // not editable, so the label is in the list.
    return folios[static_cast<std::size_t>(items.indexOf(item))].number;
}

}  // namespace morvane::editor
