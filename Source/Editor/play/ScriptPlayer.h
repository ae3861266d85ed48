#pragma once

#include <QEvent>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Host/session/SessionScript.h"

namespace morvane::editor {

class EditorWindow;

// Plays a session script through the editor's window as a user would work it:
// pointer events become Qt mouse events on the canvas at the pixels of their model
// points, bar events click the docked bar's widgets, a start triggers the Tools
// action. Each event is traced as the host traces it.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(EditorWindow& window);

    // Refuses (host::ScriptError) what the drawing or the editor cannot play, before
    // anything runs; then plays every line.
    void Play(const std::vector<host::ScriptLine>& lines, const std::string& script,
              std::ostream* trace);
    // Closes the drawing as the script left it, so a command still running is ended
    // and traced.
    void Finish(std::ostream* trace);

  private:
    void Route(const host::Event& event);
    void Pointer(QEvent::Type type, Qt::MouseButton button, double x, double y,
                 const std::optional<std::string>& pick);

    EditorWindow& m_window;
};

}  // namespace morvane::editor
