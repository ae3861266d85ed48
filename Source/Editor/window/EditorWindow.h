#pragma once

#include <QMainWindow>
#include <QUndoGroup>
#include <memory>
#include <string>

#include "Engine/Point.h"
#include "Host/session/DrawingExport.h"
#include "Host/session/HostRegistry.h"
#include "dialogs/DialogController.h"
#include "document/DrawingPlace.h"
#include "document/OpenDrawing.h"
#include "files/FileController.h"
#include "records/RecordController.h"
#include "settings/EditorSettings.h"
#include "tools/ToolController.h"
#include "window/EditorActions.h"
#include "window/EditorOptions.h"

class QLabel;

namespace morvane::editor {

class BarDock;
class HistoryDock;
class DrawingCanvas;
class OffCrossingsBar;
class PendingRecordsBar;
class SkippedCrossingsBar;

// The editor's main window: one drawing at a time on the canvas, the gapping command
// started from the Tools menu, the tool bar or G, its bar docked and its prompt in the
// status bar while it runs. What the menus do is the controllers' (files, records, tools
// and dialogs); the window wires them to its menus, docks and status bar.
class EditorWindow final : public QMainWindow, public DrawingPlace {
    Q_OBJECT

  public:
    using Options = EditorOptions;

    EditorWindow(const host::HostRegistry& controls, Options options);
    ~EditorWindow() override;

    // As the file controller does.
    bool Open(const QString& file) { return m_files.Open(file); }
    bool CloseDrawing(bool ask = true) { return m_files.CloseDrawing(ask); }
    bool Save() { return m_files.Save(); }
    bool SaveAs() { return m_files.SaveAs(); }
    bool Import(const QString& file) { return m_files.Import(file); }
    bool Export(const QString& file, host::GapStyle style) { return m_files.Export(file, style); }
    // As the tool controller does.
    void StartGapping() { m_tools.StartGapping(); }
    void GapAllCrossings() { m_tools.GapAllCrossings(); }
    void FlipGapAt(engine::Point at) { m_tools.FlipGapAt(at); }

    // After each event: gap changes become undo steps, the bar and prompt follow the
    // command, the title follows unsaved changes.
    void Settle() override;

    OpenDrawing* Drawing() override { return m_drawing.get(); }
    std::string DatabaseUrl() const { return m_records.DatabaseUrl(); }
    DrawingCanvas& Canvas() { return *m_canvas; }
    const EditorActions& Actions() const { return m_actions; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Hold(std::unique_ptr<OpenDrawing> drawing) override;
    void Drop() override;
    // The history dock follows the connector the command is bound to; `again` reads it
    // again even when that is the one shown.
    void ShowHistory(bool again);
    // The bar's "Standard" entry tells the size a standard click places.
    void ShowStandardSize();
    void WatchBar();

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
    OffCrossingsBar* m_offCrossings;
    // Goes before the controllers, whose live records follow it.
    std::unique_ptr<OpenDrawing> m_drawing;
    RecordController m_records;
    DialogController m_dialogs;
    FileController m_files;
    ToolController m_tools;
};

}  // namespace morvane::editor
