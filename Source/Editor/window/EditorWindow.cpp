/*
 * Joins the open drawing to the canvas, the docks, the status bar and the menus, and keeps them in
 * step. Hold() takes in a drawing and Drop() lets it go; in between, canvas events, the bar's
 * controls, the tools and undo lead to Settle(), which takes up gap changes and then sets the
 * actions, docks, prompt and title from the drawing's present state. Settle() can therefore run at
 * any time, with or without a drawing. While a script plays, the stored window layout is neither
 * read nor written.
 */
#include "window/EditorWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QStatusBar>

#include "Host/session/HostedGapBar.h"
#include "canvas/DrawingCanvas.h"
#include "document/BatchTools.h"
#include "document/ModalMessageBox.h"
#include "platform/Gap.h"
#include "properties/GapLength.h"
#include "window/BarDock.h"
#include "window/GapStyleChoice.h"
#include "window/HistoryDock.h"
#include "window/OffCrossingsBar.h"
#include "window/PendingRecordsBar.h"
#include "window/SkippedCrossingsBar.h"

namespace morvane::editor {

namespace {

// Zooming in passes 1.5 and zooming out 1 / 1.5, about 0.667, so one step each way cancels out.
constexpr double kZoomStep = 1.5;

}  // namespace

// Members are built in the order the header declares them: m_history before m_actions, which makes
// undo and redo from it, and the widgets before the controllers that take them. The later ones
// read m_options, since `options` has been moved from by then.
EditorWindow::EditorWindow(const host::HostRegistry& controls, Options options)
    : m_options(std::move(options)),
      m_actions(*this, m_history),
      m_canvas(new DrawingCanvas(this)),
      m_dock(new BarDock(this)),
      m_historyDock(new HistoryDock(this)),
      m_prompt(new QLabel(this)),
      m_pending(new PendingRecordsBar(this)),
      m_skipped(new SkippedCrossingsBar(this)),
      m_offCrossings(new OffCrossingsBar(this)),
      m_records(*this, m_settings, m_options, *this, *m_pending),
      m_dialogs(*this, m_settings, m_options, *this),
      m_files(*this, m_settings, m_options, controls, *this, m_records, m_dialogs),
      m_tools(*this, *m_canvas, *m_skipped, *this) {
    setObjectName(QStringLiteral("editor"));
    setCentralWidget(m_canvas);
    // The window's size is the user's: showing the bar does not push a minimum on it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    addDockWidget(Qt::TopDockWidgetArea, m_dock);
    addDockWidget(Qt::RightDockWidgetArea, m_historyDock);
    m_historyDock->hide();
    // Only the user's own toggle shows or hides the dock; the dock's visibility, which also
    // changes as the window closes, only ticks the menu.
    connect(m_actions.connectorHistory, &QAction::triggered, m_historyDock, [this](bool shown) {
        // Shown first, because ShowHistory() returns at once while the dock is hidden.
        m_historyDock->setVisible(shown);
        ShowHistory(true);
    });
    // setChecked() emits toggled() but not triggered(), so ticking the menu does not come back to
    // the handler above.
    connect(m_historyDock, &QDockWidget::visibilityChanged, m_actions.connectorHistory,
            &QAction::setChecked);
    connect(m_historyDock, &HistoryDock::RestoreWanted, this,
            [this](const std::string& connector, const host::Gaps& gaps) {
                if (m_drawing) {
                    m_drawing->RestoreGaps(connector, gaps);
                    // Before the dock reads again, so that the restored gaps have been taken up by
                    // then.
                    Settle();
                    ShowHistory(true);
                }
            });
    connect(&m_records, &RecordController::Followed, this, [this] { ShowHistory(true); });
    m_prompt->setObjectName(QStringLiteral("prompt"));
    statusBar()->addWidget(m_prompt, 1);
    // Permanent widgets stay in sight while showMessage() shows a message, which covers the prompt
    // on the left.
    statusBar()->addPermanentWidget(m_offCrossings);
    statusBar()->addPermanentWidget(m_skipped);
    statusBar()->addPermanentWidget(m_pending);

    connect(m_actions.open, &QAction::triggered, &m_files, &FileController::AskOpen);
    connect(m_actions.openRecent, &QMenu::aboutToShow, &m_files,
            [this] { m_files.ShowRecentFiles(*m_actions.openRecent); });
    connect(m_actions.save, &QAction::triggered, &m_files, &FileController::Save);
    connect(m_actions.saveAs, &QAction::triggered, &m_files, &FileController::SaveAs);
    connect(m_actions.importDrawing, &QAction::triggered, &m_files, &FileController::AskImport);
    connect(m_actions.exportDrawing, &QAction::triggered, &m_files, &FileController::AskExport);
    connect(m_actions.preferences, &QAction::triggered, &m_dialogs,
            &DialogController::ShowPreferences);
    // close() goes through closeEvent(), so quitting stops if the drawing is not closed.
    connect(m_actions.quit, &QAction::triggered, this, &QWidget::close);
    // An undo or redo changes gaps outside the command's own events.
    connect(&m_history, &QUndoGroup::indexChanged, this, [this] { Settle(); });
    // Marking a stack clean moves no index, so the signal above would miss it.
    connect(&m_history, &QUndoGroup::cleanChanged, this, [this] { Settle(); });
    connect(m_actions.zoomIn, &QAction::triggered, this, [this] { m_canvas->Zoom(kZoomStep); });
    connect(m_actions.zoomOut, &QAction::triggered, this,
            [this] { m_canvas->Zoom(1 / kZoomStep); });
    connect(m_actions.fit, &QAction::triggered, m_canvas, &DrawingCanvas::Fit);
    // A script plays on plain gaps, as the host draws them.
    FollowGapStyleChoice(*m_actions.gapStyles, *m_canvas,
                         m_options.playing ? nullptr : &m_settings);
    connect(m_actions.gapping, &QAction::triggered, &m_tools, &ToolController::StartGapping);
    connect(m_actions.gapAll, &QAction::triggered, &m_tools, &ToolController::GapAllCrossings);
    connect(m_actions.removeOrphans, &QAction::triggered, &m_tools,
            &ToolController::RemoveOrphanGaps);
    connect(m_actions.refreshGaps, &QAction::triggered, this, [this] {
        // The count is taken once, as the drawing opens, and would be out of date after a refresh.
        m_offCrossings->Show(0);
        m_tools.RefreshGaps();
    });
    // Going through the action also resets the count, which calling the tool directly would not.
    connect(m_offCrossings, &OffCrossingsBar::RefreshRequested, m_actions.refreshGaps,
            &QAction::trigger);
    connect(m_actions.flipGap, &QAction::triggered, &m_tools, &ToolController::ArmFlipGap);
    connect(m_actions.drawingProperties, &QAction::triggered, &m_dialogs,
            &DialogController::ShowDrawingProperties);
    connect(m_actions.about, &QAction::triggered, &m_dialogs,
            [this] { m_dialogs.ShowAbout(m_records.DatabaseName()); });
    connect(m_canvas, &DrawingCanvas::Delivered, this, &EditorWindow::Settle);

    if (m_options.playing) {
        m_canvas->setFixedSize(host::EngineDrawing::kWindowWidth,
                               host::EngineDrawing::kWindowHeight);
    } else {
        resize(1100, 800);
        // If the stored geometry is empty or cannot be read, this returns false and the size set
        // above stays.
        restoreGeometry(m_settings.Geometry());
        // Docks and tool bars are matched by object name, so they must have been added by now.
        restoreState(m_settings.WindowState());
    }
    // No drawing is open yet: this disables the actions that need one and sets the plain title.
    Settle();
}

// m_drawing is destroyed with the members, before the base class deletes the dock and the canvas.
// Both let go here, while the bar and the session still exist.
EditorWindow::~EditorWindow() {
    m_dock->Release();
    m_canvas->Show(nullptr);
}

// Does not undo what an earlier Hold() set up, so a drawing still open has to go through Drop()
// first.
void EditorWindow::Hold(std::unique_ptr<OpenDrawing> drawing) {
    m_drawing = std::move(drawing);
    host::HostSession& session = m_drawing->Session();
    session.SetMessagePresenter([this](const host::ShownMessage& message) {
        return ShowModal(this, message, m_options.playing);
    });
    m_history.addStack(&m_drawing->History());
    // Activating a stack emits the group's indexChanged(), which runs Settle(). m_drawing must be
    // set by then; this is also how the actions and the title first follow the new drawing.
    m_history.setActiveStack(&m_drawing->History());
    WatchBar();
    m_tools.Forget();
    m_canvas->Show(&session);
    m_drawing->Gaps().Watch(
        [this](const std::string& connector, const host::Gaps& before, const host::Gaps& after) {
            m_canvas->GapsChanged(connector, before, after);
        });
    // A script's clicks are on the engine's own view of the drawing.
    if (!m_options.playing) {
        m_canvas->Fit();
    }
    m_records.Follow();
    m_offCrossings->Show(BatchTools(*m_drawing).GapsOffTheirCrossings());
}

// The canvas and the undo group only point into the drawing, so both let go before it is reset. A
// drawing must be open, as its history is used without a check.
void EditorWindow::Drop() {
    m_dock->Release();
    // The prompt of an armed pick has no timeout and would outlast the drawing. Picking() is asked
    // before the canvas loses its session.
    if (m_canvas->Picking()) {
        statusBar()->clearMessage();
    }
    m_canvas->Show(nullptr);
    m_history.removeStack(&m_drawing->History());
    m_records.Stop();
    m_offCrossings->Show(0);
    m_drawing.reset();
    Settle();
}

void EditorWindow::WatchBar() {
    // The bar's controls change gaps (heal) behind the canvas's back; what they did is
    // seen once their own handlers have run.
    QWidget* bar = m_drawing->Session().Bar()->Control().Widget();
    for (auto* button : bar->findChildren<QAbstractButton*>()) {
        connect(button, &QAbstractButton::clicked, this, &EditorWindow::Settle,
                Qt::QueuedConnection);
    }
    for (auto* list : bar->findChildren<QComboBox*>()) {
        // activated() comes from a user's choice, also of the entry already shown, and not from
        // code that sets the index.
        connect(list, &QComboBox::activated, this, &EditorWindow::Settle, Qt::QueuedConnection);
    }
}

void EditorWindow::Settle() {
    const bool open = m_drawing != nullptr;
    // Undo and redo are not listed, since the undo group enables them itself.
    for (QAction* action :
         {m_actions.save, m_actions.saveAs, m_actions.exportDrawing, m_actions.drawingProperties,
          m_actions.zoomIn, m_actions.zoomOut, m_actions.fit, m_actions.gapping, m_actions.gapAll,
          m_actions.removeOrphans, m_actions.refreshGaps, m_actions.flipGap}) {
        action->setEnabled(open);
    }
    if (!open) {
        setWindowTitle(tr("Morvane"));
        setWindowModified(false);
        m_prompt->clear();
        m_records.Settle();
        return;
    }
    // A step pushed to the undo stack from here emits indexChanged() and enters Settle() again, so
    // what follows has to bear running twice.
    m_drawing->Gaps().Settle();
    m_records.Settle();
    ShowHistory(false);
    host::HostSession& session = m_drawing->Session();
    // Asks for the command's state instead of waiting for an end event, so it does not matter what
    // ended the command.
    if (session.CommandRunning()) {
        m_dock->Hold(session.Bar()->Control().Widget(), session.Bar()->PreferredHeight());
        ShowStandardSize();
        m_prompt->setText(QString::fromStdString(session.Engine().Application()->StatusPrompt()));
    } else {
        m_dock->Release();
        m_prompt->clear();
    }
    // Qt puts its mark for unsaved changes where [*] stands, as in "hall.dat* - Morvane", and
    // shows nothing there otherwise. Without it setWindowModified() could not mark the title.
    setWindowTitle(
        QStringLiteral("%1[*] - Morvane")
            .arg(QFileInfo(QString::fromStdString(m_drawing->File().string())).fileName()));
    setWindowModified(m_drawing->Modified());
    if (m_options.playing) {
        // The canvas keeps the host's window size; the window grows to hold it and the bar.
        resize(size().expandedTo(sizeHint()));
    }
    m_canvas->update();
}

void EditorWindow::ShowHistory(bool again) {
    // A hidden dock is left out of date, so whoever shows it must call this with `again` set, as
    // the menu's toggle does.
    if (!m_historyDock->isVisible()) {
        return;
    }
    if (!m_drawing) {
        m_historyDock->Clear();
        return;
    }
    host::HostSession& session = m_drawing->Session();
    const std::string bound = session.BoundId();
    const std::size_t records = session.Database().Recorded().size();
    // Read again only when something may have changed, not on every pointer move.
    if (!again && (bound.empty() || bound == m_historyDock->Connector()) &&
        records == m_historyRecords) {
        return;
    }
    m_historyRecords = records;
    // With nothing bound, the connector shown last stays, so its history remains readable after
    // the command lets go of it.
    m_historyDock->Show(session.Database().Database(), session.Database().Path(),
                        bound.empty() ? m_historyDock->Connector() : bound);
}

void EditorWindow::ShowStandardSize() {
    // Looked up by object name; a bar without this list, or with an empty one, is left as it is.
    auto* sizes = m_drawing->Session().Bar()->Control().Widget()->findChild<QComboBox*>(
        QStringLiteral("cboSize"));
    if (sizes == nullptr || sizes->count() == 0) {
        return;
    }
    const std::optional<double>& own = m_drawing->StandardGap();
    // The unit goes with the value: the drawing's own size is told in the drawing's units, the
    // default in metres.
    const QString size = LengthText(own.value_or(platform::kStandardHalfGap),
                                    own ? m_drawing->Units() : std::string("m"));
    sizes->setItemData(0,
                       own ? tr("%1 either side of the crossing, the drawing's own").arg(size)
                           : tr("%1 either side of the crossing").arg(size),
                       Qt::ToolTipRole);
}

// CloseDrawing() returning false keeps the window open. The layout is stored only once the close
// is certain, and not after a script, whose window was sized to fit the canvas.
void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!CloseDrawing()) {
        event->ignore();
        return;
    }
    if (!m_options.playing) {
        m_settings.SetGeometry(saveGeometry(), saveState());
    }
    event->accept();
}

}  // namespace morvane::editor
