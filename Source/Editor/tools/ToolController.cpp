/*
 * Runs the gap tools on the drawing that m_place holds; the menu commands do nothing while none is
 * open. A batch tool works through a BatchTools made for that one run, reports in the status bar,
 * and ends with m_place.Settle() so that the window takes up the change. Gap-all also keeps the
 * undo index it reached, which lets a size chosen in the skipped crossings' bar replace the run.
 */
#include "tools/ToolController.h"

#include <QMainWindow>
#include <QStatusBar>

#include "canvas/DrawingCanvas.h"
#include "canvas/FlipGapCursor.h"
#include "document/BatchTools.h"
#include "document/DrawingPlace.h"
#include "document/OpenDrawing.h"
#include "window/MessageTime.h"
#include "window/SkippedCrossingsBar.h"

namespace morvane::editor {

ToolController::ToolController(QMainWindow& window, DrawingCanvas& canvas,
                               SkippedCrossingsBar& skipped, DrawingPlace& place)
    : m_window(window), m_canvas(canvas), m_skipped(skipped), m_place(place) {
    connect(&m_skipped, &SkippedCrossingsBar::FittingGapChosen, this, [this](double half) {
        // The run at the size that did not fit is taken back, unless other steps came
        // after it, and done again at the size that fits.
        OpenDrawing& drawing = *m_place.Drawing();
        QUndoStack& history = drawing.History();
        // If the run moved the index from 4 to 5, 5 was kept: while the index is still 5, undo()
        // takes back that step. After one more step it is 6, and the run stays.
        if (m_gapAllStep && history.index() == *m_gapAllStep) {
            history.undo();
        }
        drawing.ChangeStandardGap(half);
        GapAllCrossings();
    });
    connect(&m_skipped, &SkippedCrossingsBar::CrossingChosen, this,
            [this](engine::Point at) { m_canvas.ShowAround(at); });
}

void ToolController::StartGapping() {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        return;
    }
    drawing->Session().Deliver(host::event::Start{});
    m_canvas.setFocus();
    m_canvas.update();
    m_place.Settle();
}

void ToolController::GapAllCrossings() {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        return;
    }
    BatchTools tools(*drawing);
    const int before = drawing->History().index();
    const GapAllOutcome outcome = tools.GapAllCrossings();
    // A run that changed nothing has no step of its own, so a size chosen from its result must not
    // undo an older one.
    m_gapAllStep.reset();
    if (drawing->History().index() != before) {
        m_gapAllStep = drawing->History().index();
    }
    m_window.statusBar()->showMessage(outcome.summary, kMessageTime);
    m_skipped.Show(outcome, drawing->Session().Engine().Units());
    m_place.Settle();
}

void ToolController::RemoveOrphanGaps() {
    RunTool([](BatchTools& tools) { return tools.RemoveOrphanGaps(); });
}

void ToolController::RefreshGaps() {
    RunTool([](BatchTools& tools) { return tools.RefreshGaps(); });
}

void ToolController::FlipGapAt(engine::Point at) {
    RunTool([at](BatchTools& tools) { return tools.FlipGap(at); });
}

void ToolController::ArmFlipGap() {
    if (m_place.Drawing() == nullptr) {
        return;
    }
    m_window.statusBar()->showMessage(
        tr("Click the gap to move to the other connector of its crossing, "
           "or Right click to cancel"));
    m_canvas.PickPoint(FlipGapCursor(), [this](std::optional<engine::Point> at) {
        // The prompt has no timeout, so it is cleared here whether a point was picked or not, and
        // before FlipGapAt() shows its own message.
        m_window.statusBar()->clearMessage();
        if (at) {
            FlipGapAt(*at);
        }
    });
    m_canvas.setFocus();
}

// The kept index counts steps in one drawing's history; carried over, it could match a step of the
// next drawing and undo that instead.
void ToolController::Forget() {
    m_skipped.Clear();
    m_gapAllStep.reset();
}

void ToolController::RunTool(const std::function<QString(BatchTools&)>& work) {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        return;
    }
    BatchTools tools(*drawing);
    m_window.statusBar()->showMessage(work(tools), kMessageTime);
    m_place.Settle();
}

}  // namespace morvane::editor
