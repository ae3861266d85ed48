#pragma once

#include <QObject>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Host/drawing/OutputPaths.h"
#include "Host/records/GapDatabase.h"
#include "document/LiveRecords.h"
#include "window/EditorOptions.h"

class QMainWindow;

namespace morvane::editor {

class DrawingPlace;
class EditorSettings;
class PendingRecordsBar;

// The open drawing's records: the gap database it records in, the records held back
// (shown in the pending bar and retried), the conflicts asked about, and what others
// record meanwhile.
class RecordController final : public QObject {
    Q_OBJECT

  public:
    RecordController(QMainWindow& window, const EditorSettings& settings,
                     const EditorOptions& options, DrawingPlace& place, PendingRecordsBar& pending);

    // The database that drawings are opened with: the one given for this run, or else the
    // settings'.
    std::string DatabaseUrl() const;
    // The database to open a drawing with, connected again when its URL changed since, and
    // recording as the user of the settings. Raises when it cannot be opened.
    std::shared_ptr<host::GapDatabase> Connect();
    // The files of the database in use, which no save or export may name.
    std::vector<host::NamedFile> DatabaseFiles() const;
    // The name of the database in use, or of the one a drawing would be opened with.
    std::string DatabaseName() const;

    // Shows what others record in the drawing's database while it is open.
    void Follow();
    // Stops following, before the drawing followed is closed.
    void Stop();
    // After each change: the conflicts are decided and the pending bar follows the server.
    void Settle();
    void RetryRecords();

  signals:
    // Someone else recorded connectors of the open drawing, which shows them.
    void Followed();

  private:
    // Asks about each record in conflict, unless a script plays or a question is up.
    void DecideConflicts();
    // Says why recording failed while the database refuses; a conflict is asked about
    // instead.
    void WarnIfRefused(const std::exception& error);

    QMainWindow& m_window;
    const EditorSettings& m_settings;
    const EditorOptions& m_options;
    DrawingPlace& m_place;
    PendingRecordsBar& m_pending;
    bool m_deciding = false;
    std::string m_databaseUrl;
    std::shared_ptr<host::GapDatabase> m_database;
    std::unique_ptr<LiveRecords> m_live;
};

}  // namespace morvane::editor
