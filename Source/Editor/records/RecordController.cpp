/*
 * Ties the open drawing to its gap database: Connect supplies the connection, Follow listens for
 * what others record, and Settle asks about conflicts and updates the pending bar. Follow needs an
 * open drawing and uses the URL kept by Connect, so both come first. Failed records come back
 * through RetryRecords, started by the pending bar or by the database's return. While a script
 * plays, neither following nor conflict questions happen.
 */
#include "records/RecordController.h"

#include <QMainWindow>
#include <QScopedValueRollback>
#include <QStatusBar>

#include "Host/session/SessionFiles.h"
#include "dialogs/Warning.h"
#include "document/ConflictQuestion.h"
#include "document/DrawingPlace.h"
#include "document/OpenDrawing.h"
#include "settings/EditorSettings.h"
#include "window/MessageTime.h"
#include "window/PendingRecordsBar.h"

namespace morvane::editor {

RecordController::RecordController(QMainWindow& window, const EditorSettings& settings,
                                   const EditorOptions& options, DrawingPlace& place,
                                   PendingRecordsBar& pending)
    : m_window(window),
      m_settings(settings),
      m_options(options),
      m_place(place),
      m_pending(pending) {
    connect(&m_pending, &PendingRecordsBar::RetryRequested, this, &RecordController::RetryRecords);
}

std::string RecordController::DatabaseUrl() const {
    return m_options.database.value_or(m_settings.DatabaseUrl().toStdString());
}

std::shared_ptr<host::GapDatabase> RecordController::Connect() {
    if (!m_database || m_databaseUrl != DatabaseUrl()) {
        m_databaseUrl = DatabaseUrl();
        m_database = std::make_shared<host::GapDatabase>(m_databaseUrl);
    }
    // Set on a reused connection too, so a changed user name takes effect without connecting
    // again.
    m_database->SetUser(m_settings.UserName().toStdString());
    return m_database;
}

// Goes by the URL Connect last took, not the current settings, which may have changed while a
// drawing is open. Before the first Connect there are no files to name.
std::vector<host::NamedFile> RecordController::DatabaseFiles() const {
    if (m_databaseUrl.empty()) {
        return {};
    }
    return host::DatabaseFilesOf(m_databaseUrl);
}

std::string RecordController::DatabaseName() const {
    // Without a connection, a temporary database object is made just to give its name.
    return m_database ? m_database->Name() : host::GapDatabase(DatabaseUrl()).Name();
}

void RecordController::Follow() {
    // A script plays as morvane-host plays it, where nobody else records.
    if (m_options.playing) {
        return;
    }
    m_live = std::make_unique<LiveRecords>(*m_place.Drawing(), m_databaseUrl);
    connect(m_live.get(), &LiveRecords::Followed, this, [this](const QStringList& connectors) {
        m_place.Settle();
        emit Followed();
        m_window.statusBar()->showMessage(
            tr("Recorded by someone else: %1").arg(connectors.join(", ")), kMessageTime);
    });
    connect(m_live.get(), &LiveRecords::Away, this, [this](const QString& why) {
        // Shown without a time limit, so it stays in the status bar until another message, such as
        // the one for Back, replaces it.
        m_window.statusBar()->showMessage(
            tr("The gap database cannot be reached (%1): your gaps are kept here and "
               "recorded when it is back")
                .arg(why));
    });
    connect(m_live.get(), &LiveRecords::Back, this, [this] {
        m_window.statusBar()->showMessage(tr("The gap database is back"), kMessageTime);
        RetryRecords();
    });
}

void RecordController::Stop() {
    // Destroying the follower also drops its signal connections, so none of the three handlers
    // runs afterwards.
    m_live.reset();
}

void RecordController::Settle() {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        m_pending.Show(0, false);
        return;
    }
    // Conflicts come first so that the bar counts what is still pending after the user's answers.
    DecideConflicts();
    const host::DatabaseServer& server = drawing->Session().Database();
    m_pending.Show(server.Pending().size(), server.Retryable());
}

void RecordController::DecideConflicts() {
    if (m_options.playing || m_deciding) {
        return;
    }
    // Settle can be reached again while a question is up; the flag keeps a second question from
    // opening, and the rollback clears it on every way out.
    const QScopedValueRollback<bool> deciding(m_deciding, true);
    OpenDrawing& drawing = *m_place.Drawing();
    // The next conflict is fetched afresh after each decision, until an empty name says that none
    // is left.
    for (std::string connector = drawing.Conflicting(); !connector.empty();
         connector = drawing.Conflicting()) {
        try {
            drawing.Decide(connector, AskAboutConflict(&m_window, connector));
        } catch (const std::exception& error) {
            WarnIfRefused(error);
            // If the failed decision left the same connector in conflict, going on would ask the
            // same question endlessly. If it is no longer the one in conflict, the loop continues.
            if (drawing.Conflicting() == connector) {
                return;
            }
        }
    }
}

void RecordController::RetryRecords() {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        return;
    }
    try {
        drawing->RetryRecords();
    } catch (const std::exception& error) {
        WarnIfRefused(error);
    }
    // Reached after a failure as well, since some records may have gone through before it.
    m_place.Settle();
}

void RecordController::WarnIfRefused(const std::exception& error) {
    if (!m_place.Drawing()->Session().Database().Retryable()) {
        return;
    }
    Warn(m_window, m_options.playing,
         tr("Not recorded in the database: %1").arg(QString::fromStdString(error.what())));
}

}  // namespace morvane::editor
