/*
 * Ties a group of style actions to the canvas: the current style is applied and ticked first, then
 * each triggered action updates the canvas and, when there are settings, the kept choice.
 */
#include "window/GapStyleChoice.h"

#include <QAction>
#include <QActionGroup>

#include "canvas/DrawingCanvas.h"
#include "settings/EditorSettings.h"

namespace morvane::editor {

void FollowGapStyleChoice(QActionGroup& styles, DrawingCanvas& canvas, EditorSettings* settings) {
    const host::GapStyle shown =
        settings != nullptr ? settings->CanvasGapStyle() : canvas.GapStyle();
    canvas.SetGapStyle(shown);
    for (QAction* action : styles.actions()) {
        // Each action carries its style as an int in data(). setChecked does not emit triggered,
        // so ticking here saves nothing.
        action->setChecked(action->data().toInt() == static_cast<int>(shown));
    }
    // The canvas is the context object, so the connection ends with it; settings is held as a bare
    // pointer and must outlive the connection.
    QObject::connect(&styles, &QActionGroup::triggered, &canvas,
                     [&canvas, settings](QAction* chosen) {
                         const auto style = static_cast<host::GapStyle>(chosen->data().toInt());
                         canvas.SetGapStyle(style);
                         if (settings != nullptr) {
                             settings->SetCanvasGapStyle(style);
                         }
                     });
}

}  // namespace morvane::editor
