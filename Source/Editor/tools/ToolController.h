#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "Engine/Point.h"

class QMainWindow;

namespace morvane::editor {

class BatchTools;
class DrawingCanvas;
class DrawingPlace;
class SkippedCrossingsBar;

// The Tools menu on the open drawing: the gapping command, gap-all (and the skipped
// crossings' bar it fills), removing orphan gaps and flipping a gap; the status bar tells
// what each did.
class ToolController final : public QObject {
    Q_OBJECT

  public:
    ToolController(QMainWindow& window, DrawingCanvas& canvas, SkippedCrossingsBar& skipped,
                   DrawingPlace& place);

    void StartGapping();
    // The status bar tells what it did, and the skipped crossings' bar why some were
    // skipped.
    void GapAllCrossings();
    void RemoveOrphanGaps();
    void RefreshGaps();
    // Flips the gap with the pointer at `at` (model units).
    void FlipGapAt(engine::Point at);
    // Arms Flip Gap: the next left click on the canvas flips the gap there.
    void ArmFlipGap();
    // Forgets what gap-all did on the drawing open before.
    void Forget();

  private:
    // Runs a tool on the open drawing and tells in the status bar what it did.
    void RunTool(const std::function<QString(BatchTools&)>& work);

    QMainWindow& m_window;
    DrawingCanvas& m_canvas;
    SkippedCrossingsBar& m_skipped;
    DrawingPlace& m_place;
    // The undo index just after the last Gap All Crossings that changed anything.
    std::optional<int> m_gapAllStep;
};

}  // namespace morvane::editor
