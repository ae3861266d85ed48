#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QUndoGroup;

namespace morvane::editor {

// The editor's menus, their actions and shortcuts, and the tool bar. The window
// connects what each does.
struct EditorActions {
    // Builds them into the window's menu bar and a tool bar.
    EditorActions(QMainWindow& window, QUndoGroup& history);

    QAction* open;
    QMenu* openRecent;
    QAction* save;
    QAction* saveAs;
    QAction* importDrawing;
    QAction* exportDrawing;
    QAction* drawingProperties;
    QAction* preferences;
    QAction* quit;
    QAction* undo;
    QAction* redo;
    QAction* zoomIn;
    QAction* zoomOut;
    QAction* fit;
    // How the canvas draws a gap that something crosses, one of three: plain gaps, arc
    // hops, square hops, each with its host::GapStyle as its data.
    QActionGroup* gapStyles;
    // Shows or hides the history of the connector the command is bound to.
    QAction* connectorHistory;
    QAction* gapping;
    QAction* gapAll;
    QAction* removeOrphans;
    QAction* refreshGaps;
    QAction* flipGap;
    QAction* about;
};

}  // namespace morvane::editor
