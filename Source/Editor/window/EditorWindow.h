#pragma once

#include <QMainWindow>
#include <QUndoGroup>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Point.h"
#include "Host/drawing/OutputPaths.h"
#include "Host/export/PictureOptions.h"
#include "Host/session/HostRegistry.h"
#include "document/LiveRecords.h"
#include "document/OpenDrawing.h"
#include "settings/EditorSettings.h"
#include "window/EditorActions.h"

class QLabel;

namespace morvane::editor {

class BarDock;
class HistoryDock;
class BatchTools;
class DrawingCanvas;
class PendingRecordsBar;
class SkippedCrossingsBar;

// The editor's main window: one drawing at a time on the canvas, the gapping command
// started from the Tools menu, the tool bar or G, its bar docked and its prompt in the
// status bar while it runs.
class EditorWindow final : public QMainWindow {
    Q_OBJECT

  public:
    struct Options {
        // Overrides the database of the settings, for this run only.
        std::optional<std::string> database;
        // A script plays: nobody is there to answer a question, the canvas has the
        // size of the host's window, and nothing is kept in the settings.
        bool playing = false;
    };

    EditorWindow(const host::HostRegistry& controls, Options options);
    ~EditorWindow() override;

    // Opens the file in place of the drawing open now, which is closed first (asking
    // about unsaved changes); a QElectroTech project is imported, a folio of it chosen.
    // Returns false, having said why, when it is not opened.
    bool Open(const QString& file);
    // Closes the drawing open now: the command is ended first, and unsaved changes
    // asked about unless `ask` is false. Returns false when the user keeps it open.
    bool CloseDrawing(bool ask = true);
    bool Save();
    bool SaveAs();
    // Converts a DXF, a KiCad schematic or the folio the user chooses of a QElectroTech
    // project and opens it as a new, unsaved drawing in place of the one open now. Returns
    // false, having said why, when it is refused or no folio is chosen.
    bool Import(const QString& file);
    // Writes the drawing as an SVG, PDF, PNG or DXF, told by the file's extension.
    // Returns false, having said why, when it is not written.
    bool Export(const QString& file, host::GapStyle style);
    void StartGapping();
    // Tools > Gap All Crossings: the status bar tells what it did, and the skipped
    // crossings' bar why some were skipped.
    void GapAllCrossings();
    // Tools > Flip Gap with the pointer at `at` (model units).
    void FlipGapAt(engine::Point at);

    // After each event: gap changes become undo steps, the bar and prompt follow the
    // command, the title follows unsaved changes.
    void Settle();

    OpenDrawing* Drawing() { return m_drawing.get(); }
    // The database that drawings are opened with: the one given for this run, or else the
    // settings'.
    std::string DatabaseUrl() const;
    DrawingCanvas& Canvas() { return *m_canvas; }
    const EditorActions& Actions() const { return m_actions; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // How a DXF is read: as kept for it, else as the user answers the first time it is
    // opened (the answer kept); none when the user gives up.
    std::optional<host::DxfImportOptions> DxfOptionsFor(const std::filesystem::path& file);
    bool OpenAs(const std::function<std::unique_ptr<OpenDrawing>()>& make, const QString& recent);
    void AskExport();
    bool SaveTo(const QString& file);
    void ShowRecentFiles();
    void ShowAbout();
    void ShowPreferences();
    // Shows what others record in the drawing's database while it is open.
    void FollowOthers();
    // The history dock follows the connector the command is bound to; `again` reads it
    // again even when that is the one shown.
    void ShowHistory(bool again);
    void ShowDrawingProperties();
    // Arms Tools > Flip Gap: the next left click on the canvas flips the gap there.
    void ArmFlipGap();
    // The bar's "Standard" entry tells the size a standard click places.
    void ShowStandardSize();
    void Warn(const QString& text);
    void WatchBar();
    // Runs a Tools action on the open drawing and tells in the status bar what it did.
    void RunTool(const std::function<QString(BatchTools&)>& work);
    // Asks about each record in conflict, unless a script plays or a question is up.
    void DecideConflicts();
    void RetryRecords();
    // Says why recording failed while the database refuses; a conflict is asked about
    // instead.
    void WarnIfRefused(const std::exception& error);
    // The files no save or export may name: the SQLite file of the gap database in use
    // and the foreign file the open drawing was imported from.
    std::vector<host::NamedFile> KeptFiles() const;

    const host::HostRegistry& m_controls;
    Options m_options;
    EditorSettings m_settings;
    QUndoGroup m_history;
    EditorActions m_actions;
    DrawingCanvas* m_canvas;
    BarDock* m_dock;
    HistoryDock* m_historyDock;
    // What the history dock shows was read after this many records of this server.
    std::size_t m_historyRecords = 0;
    QLabel* m_prompt;
    PendingRecordsBar* m_pending;
    SkippedCrossingsBar* m_skipped;
    // The undo index just after the last Gap All Crossings that changed anything.
    std::optional<int> m_gapAllStep;
    bool m_deciding = false;
    std::string m_databaseUrl;
    std::shared_ptr<host::GapDatabase> m_database;
    std::unique_ptr<OpenDrawing> m_drawing;
    // Goes before the drawing it follows.
    std::unique_ptr<LiveRecords> m_live;
};

}  // namespace morvane::editor
