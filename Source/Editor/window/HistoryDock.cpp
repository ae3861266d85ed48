/*
 * Lists the recorded revisions of one connector and offers the gaps of the picked one for
 * restoring. Show queries the database, keeps the answer in m_revisions and builds one row for
 * each revision, tagged with its number. RestorePicked goes back from that tag to the kept
 * revision and emits RestoreWanted; the dock changes no gaps itself, which is left to whoever is
 * connected.
 */
#include "window/HistoryDock.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvane::editor {

namespace {

QString Counted(std::size_t count) {
    return count == 1 ? QObject::tr("1 gap") : QObject::tr("%1 gaps").arg(count);
}

}  // namespace

HistoryDock::HistoryDock(QWidget* parent)
    : QDockWidget(tr("Connector History"), parent),
      m_title(new QLabel),
      m_list(new QTreeWidget),
      m_restore(new QPushButton(tr("&Restore"))) {
    setObjectName(QStringLiteral("historyDock"));
    m_list->setObjectName(QStringLiteral("revisions"));
    m_list->setHeaderLabels({tr("Revision"), tr("By"), tr("When (UTC)"), tr("Gaps")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_restore->setObjectName(QStringLiteral("restoreRevision"));
    m_restore->setToolTip(
        tr("Give the connector the gaps of the revision picked again, as one step that "
           "Undo takes back"));
    m_restore->setEnabled(false);
    // The button follows the current row, so it is enabled only while there is a revision to
    // restore.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this] { m_restore->setEnabled(m_list->currentItem() != nullptr); });
    connect(m_restore, &QPushButton::clicked, this, &HistoryDock::RestorePicked);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
    layout->addWidget(m_restore);
    // The label, list and button were made without a parent: the layout hands them to body, and
    // setWidget hands body to the dock, which then owns them all.
    setWidget(body);
    Clear();
}

void HistoryDock::Clear() {
    m_connector.clear();
    m_revisions.clear();
    m_list->clear();
    m_title->setText(tr("Pick a connector to see who changed its gaps, and when."));
}

void HistoryDock::Show(host::GapDatabase& database, const std::string& document,
                       const std::string& connector) {
    if (connector.empty()) {
        Clear();
        return;
    }
    host::HistoryFilter filter;
    filter.connector = connector;
    try {
        m_revisions = database.History(document, filter);
    } catch (const host::DatabaseError& error) {
        // When the query throws, the assignment never happens and m_revisions still holds the
        // previous connector's revisions. They are dropped so that they cannot be listed or
        // restored under the new name.
        m_revisions.clear();
        m_title->setText(QString::fromStdString(error.what()));
    }
    m_connector = connector;
    m_list->clear();
    // Walks backwards to put the last revision on top, which relies on History answering oldest
    // first. With revisions 1, 2 and 3 the top row shows 3, held at index 2.
    for (auto revision = m_revisions.rbegin(); revision != m_revisions.rend(); ++revision) {
        auto* item = new QTreeWidgetItem(
            {QString::number(revision->revision),
             QString::fromStdString(revision->author.value_or(tr("unknown").toStdString())),
             QString::fromStdString(revision->time.value_or("")), Counted(revision->after.size())});
        // The number is kept as data beside the displayed text, so RestorePicked need not parse a
        // cell or rely on row order, which is the reverse of m_revisions.
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(revision->revision));
        m_list->addTopLevelItem(item);
    }
    m_title->setText(m_revisions.empty()
                         ? tr("%1 has no recorded revision.").arg(QString::fromStdString(connector))
                         : tr("%1: %2 revisions, newest first.")
                               .arg(QString::fromStdString(connector))
                               .arg(m_revisions.size()));
}

void HistoryDock::RestorePicked() {
    const QTreeWidgetItem* picked = m_list->currentItem();
    if (picked == nullptr) {
        return;
    }
    const qlonglong wanted = picked->data(0, Qt::UserRole).toLongLong();
    for (const host::Revision& revision : m_revisions) {
        if (revision.revision == wanted) {
            // Sends the gaps as they stood after the picked revision, the same ones its Gaps
            // column counts. Returning at once matters, as a slot that calls Show replaces the
            // vector being looped over.
            emit RestoreWanted(m_connector, revision.after);
            return;
        }
    }
}

}  // namespace morvane::editor
