#pragma once

class QActionGroup;

namespace morvane::editor {

class DrawingCanvas;
class EditorSettings;

// The View menu's choice of how the canvas draws a gap that something crosses: the
// choice kept in `settings` is ticked and shown, and each one made is shown and kept.
// Without settings (a script plays) the canvas keeps its plain gaps until a choice.
void FollowGapStyleChoice(QActionGroup& styles, DrawingCanvas& canvas, EditorSettings* settings);

}  // namespace morvane::editor
