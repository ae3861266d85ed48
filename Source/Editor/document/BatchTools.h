#pragma once

#include <QString>
#include <QUndoCommand>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Point.h"
#include "Host/drawing/Gap.h"
#include "document/GapHistory.h"

namespace morvane::editor {

class OpenDrawing;

// A crossing Gap All Crossings left without a gap, as the list of them shows it.
struct SkippedCrossing {
    QString text;
    engine::Point at;
};

// What Gap All Crossings did, for the status bar and the bar that lists what it skipped.
struct GapAllOutcome {
    // "118 crossings: 63 gaps cover 118 of them".
    QString summary;
    // Why the commonest of the skipped crossings were skipped; empty when none were.
    QString reason;
    // The half-width that fits the drawing, in metres, when it is less than the one used
    // and most were skipped for a stub it would leave beside another gap.
    std::optional<double> fitting;
    std::vector<SkippedCrossing> skipped;
};

// The Tools menu's work on the whole drawing: gap every crossing, remove the orphan
// gaps, flip a gap to the other connector of its crossing. Each is done as
// morvane-host does it, the connectors changed are recorded, and the change is one
// step of the drawing's undo stack. Each answers what it did, or why it did nothing,
// for the status bar.
class BatchTools {
  public:
    explicit BatchTools(OpenDrawing& drawing) : m_drawing(drawing) {}

    GapAllOutcome GapAllCrossings();
    QString RemoveOrphanGaps();
    // The gap nearest `pointer` (model units) that holds a crossing.
    QString FlipGap(engine::Point pointer);
    // Brings each recorded gap back over its crossing (see host::PlanRefresh).
    QString RefreshGaps();
    // How many recorded gaps lie off their crossings: those RefreshGaps would move, and
    // the orphans. None when the database cannot be read.
    std::size_t GapsOffTheirCrossings();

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
