#pragma once

#include <QDockWidget>
#include <string>
#include <vector>

#include "Host/records/GapDatabase.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace morvane::editor {

// The history of one connector's gaps as the database keeps it: who recorded each
// revision and when, and a button that brings the one picked back.
class HistoryDock final : public QDockWidget {
    Q_OBJECT

  public:
    explicit HistoryDock(QWidget* parent = nullptr);

    // Lists the connector's revisions in `document`, newest first; none for no connector.
    void Show(host::GapDatabase& database, const std::string& document,
              const std::string& connector);
    void Clear();
    const std::string& Connector() const { return m_connector; }

  signals:
    // The user asked for the connector to hold these gaps again.
    void RestoreWanted(const std::string& connector, const host::Gaps& gaps);

  private:
    void RestorePicked();

    QLabel* m_title;
    QTreeWidget* m_list;
    QPushButton* m_restore;
    std::string m_connector;
    std::vector<host::Revision> m_revisions;
};

}  // namespace morvane::editor
