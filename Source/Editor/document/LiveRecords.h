#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>

#include "Host/records/ChangeWatcher.h"

namespace morvane::editor {

class OpenDrawing;

// Shows what other users record in the open drawing's database while it is open: each
// connector they record that was not changed here takes their gaps at once, as after an
// undo (a bound one is bound afresh); one changed here keeps its gaps, and recording it
// is a conflict as before. When the database cannot be reached it says so once, and
// catches up on every change recorded meanwhile when it is back.
class LiveRecords final : public QObject {
    Q_OBJECT

  public:
    // How often the database is asked; within a second of a recording it is shown.
    static constexpr int kLookMilliseconds = 250;

    LiveRecords(OpenDrawing& drawing, const std::string& databaseUrl, QObject* parent = nullptr);

    // Looks for news now, as the timer does.
    void Look();

  signals:
    // These connectors hold what someone else recorded.
    void Followed(const QStringList& connectors);
    // The database cannot be reached; `why` says so.
    void Away(const QString& why);
    void Back();

  private:
    OpenDrawing& m_drawing;
    host::ChangeWatcher m_watcher;
    std::int64_t m_seen = 0;
    bool m_away = false;
    QTimer m_timer;
};

}  // namespace morvane::editor
