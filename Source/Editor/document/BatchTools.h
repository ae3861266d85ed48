#pragma once

#include <QString>
#include <QUndoCommand>
#include <string>
#include <vector>

#include "Engine/Point.h"
#include "Host/drawing/Gap.h"
#include "document/GapHistory.h"

namespace morvane::editor {

class OpenDrawing;

// The Tools menu's work on the whole drawing: gap every crossing, remove the orphan
// gaps, flip a gap to the other connector of its crossing. Each is done as
// morvane-host does it, the connectors changed are recorded, and the change is one
// step of the drawing's undo stack. Each answers what it did, or why it did nothing,
// for the status bar.
class BatchTools {
  public:
    explicit BatchTools(OpenDrawing& drawing) : m_drawing(drawing) {}

    QString GapAllCrossings();
    QString RemoveOrphanGaps();
    // The gap nearest `pointer` (model units) that holds a crossing.
    QString FlipGap(engine::Point pointer);

  private:
    OpenDrawing& m_drawing;
};

// Several connectors' gaps changed at once. Pushing it does not apply it again: it
// has happened.
class BatchChange final : public QUndoCommand {
  public:
    struct Change {
        std::string connector;
        host::Gaps before;
        host::Gaps after;
    };

    BatchChange(GapHistory& history, const QString& text, std::vector<Change> changes);

    void undo() override;
    void redo() override;

  private:
    GapHistory& m_history;
    std::vector<Change> m_changes;
    bool m_done = true;
};

}  // namespace morvane::editor
