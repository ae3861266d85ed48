#pragma once

#include <QUndoCommand>
#include <optional>

namespace morvane::editor {

class OpenDrawing;

// The drawing's own standard gap changed, from one half-width in metres to another
// (none: the standard). Pushing it applies it.
class StandardGapChange final : public QUndoCommand {
  public:
    StandardGapChange(OpenDrawing& drawing, std::optional<double> before,
                      std::optional<double> after);

    void undo() override;
    void redo() override;

  private:
    OpenDrawing& m_drawing;
    std::optional<double> m_before;
    std::optional<double> m_after;
};

}  // namespace morvane::editor
