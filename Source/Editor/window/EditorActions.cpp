/*
 * Builds the menu bar and a tool bar, and leaves the actions in the struct's members for the
 * window to connect. Undo and redo are made by the undo group, which also carries them out; the
 * others do nothing until connected. The window and its menus own what is built here, so the
 * struct holds plain pointers that are valid only as long as the window lives.
 */
#include "window/EditorActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoGroup>
#include <tuple>

#include "Host/export/PictureOptions.h"

namespace morvane::editor {

namespace {

// The menu owns the action, and an empty key list leaves it without a shortcut. The object name is
// not translated, so the action can be found by it in whatever language its text is.
QAction* Add(QMenu* menu, const QString& text, const QString& name,
             const QList<QKeySequence>& keys) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcuts(keys);
    return action;
}

}  // namespace

EditorActions::EditorActions(QMainWindow& window, QUndoGroup& history) {
    QMenu* file = window.menuBar()->addMenu(QObject::tr("&File"));
    // keyBindings() gives the platform's own keys for the command, which can be several, so the
    // whole list is set.
    open = Add(file, QObject::tr("&Open..."), QStringLiteral("open"),
               QKeySequence::keyBindings(QKeySequence::Open));
    // Stays empty here; the window has it filled each time it is about to show.
    openRecent = file->addMenu(QObject::tr("Open &Recent"));
    openRecent->setObjectName(QStringLiteral("openRecent"));
    save = Add(file, QObject::tr("&Save"), QStringLiteral("save"),
               QKeySequence::keyBindings(QKeySequence::Save));
    saveAs = Add(file, QObject::tr("Save &As..."), QStringLiteral("saveAs"),
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    file->addSeparator();
    importDrawing = Add(file, QObject::tr("&Import..."), QStringLiteral("import"), {});
    exportDrawing = Add(file, QObject::tr("&Export..."), QStringLiteral("export"), {});
    file->addSeparator();
    drawingProperties =
        Add(file, QObject::tr("Drawing &Properties..."), QStringLiteral("drawingProperties"), {});
    drawingProperties->setToolTip(
        QObject::tr("The drawing's identity, units and standard gap size"));
    file->addSeparator();
    quit = Add(file, QObject::tr("&Quit"), QStringLiteral("quit"),
               {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* edit = window.menuBar()->addMenu(QObject::tr("&Edit"));
    // The group's actions follow its active stack: they are enabled only while there is a step to
    // undo or redo, and their text names that step.
    undo = history.createUndoAction(&window, QObject::tr("&Undo"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcuts(QKeySequence::Undo);
    redo = history.createRedoAction(&window, QObject::tr("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    preferences = Add(edit, QObject::tr("&Preferences..."), QStringLiteral("preferences"), {});

    QMenu* view = window.menuBar()->addMenu(QObject::tr("&View"));
    // On many keyboards plus is typed as Shift with the equals key, so Ctrl with equals zooms in
    // without Shift.
    zoomIn = Add(view, QObject::tr("Zoom &In"), QStringLiteral("zoomIn"),
                 {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut = Add(view, QObject::tr("Zoom &Out"), QStringLiteral("zoomOut"),
                  {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    // A key without a modifier, like H and G below. A text field with the focus still gets the
    // letter as typing, since Qt offers it the key before the shortcut.
    fit = Add(view, QObject::tr("&Fit"), QStringLiteral("fit"), {QKeySequence(Qt::Key_F)});
    view->addSeparator();
    QMenu* crossed = view->addMenu(QObject::tr("&Crossed Gaps"));
    crossed->setObjectName(QStringLiteral("crossedGaps"));
    // Menus do not show the tool tips of their actions unless told to, and the styles below are
    // explained in theirs.
    crossed->setToolTipsVisible(true);
    // An action group is exclusive by default, so checking one style unchecks the other two. None
    // is checked here.
    gapStyles = new QActionGroup(&window);
    // std::tuple deduces const char* for the names, so the three entries share one type although
    // the names differ in length; the braced list needs that.
    for (const auto& [style, text, name, tip] :
         {std::tuple{host::GapStyle::Gap, QObject::tr("&Plain Gaps"), "plainGaps",
                     QObject::tr("A crossed connector stops either side of the crossing")},
          std::tuple{host::GapStyle::Arc, QObject::tr("&Arc Hops"), "arcHops",
                     QObject::tr("A half circle over each crossing, as exported with arcs")},
          std::tuple{host::GapStyle::Square, QObject::tr("&Square Hops"), "squareHops",
                     QObject::tr("A rectangle over the crossings of a gap, as exported square")}}) {
        QAction* action = Add(crossed, text, QString::fromLatin1(name), {});
        action->setCheckable(true);
        action->setToolTip(tip);
        // Stored as an int, so a reader takes it with toInt() and casts it back to host::GapStyle.
        action->setData(static_cast<int>(style));
        gapStyles->addAction(action);
    }
    view->addSeparator();
    connectorHistory = Add(view, QObject::tr("Connector &History"),
                           QStringLiteral("connectorHistory"), {QKeySequence(Qt::Key_H)});
    // A checkable action passes its new state along with triggered(), which tells the window
    // whether to show or hide the dock.
    connectorHistory->setCheckable(true);
    connectorHistory->setToolTip(
        QObject::tr("Who changed the gaps of the connector the command is bound to, and "
                    "when; restore an old revision (H)"));

    QMenu* tools = window.menuBar()->addMenu(QObject::tr("&Tools"));
    gapping =
        Add(tools, QObject::tr("&Gapping"), QStringLiteral("gapping"), {QKeySequence(Qt::Key_G)});
    gapping->setToolTip(QObject::tr("Place and remove gaps where connectors cross (G)"));
    tools->addSeparator();
    gapAll = Add(tools, QObject::tr("Gap &All Crossings"), QStringLiteral("gapAll"), {});
    gapAll->setToolTip(QObject::tr("Place a standard gap at every crossing of the drawing"));
    removeOrphans =
        Add(tools, QObject::tr("Remove &Orphan Gaps"), QStringLiteral("removeOrphans"), {});
    removeOrphans->setToolTip(QObject::tr("Remove every gap that no longer holds a crossing"));
    refreshGaps = Add(tools, QObject::tr("&Refresh Gaps"), QStringLiteral("refreshGaps"), {});
    refreshGaps->setToolTip(
        QObject::tr("Move each recorded gap back over the crossing it was made for, after "
                    "the drawing changed"));
    flipGap = Add(tools, QObject::tr("F&lip Gap"), QStringLiteral("flipGap"),
                  {QKeySequence(Qt::SHIFT | Qt::Key_F)});
    flipGap->setToolTip(
        QObject::tr("Move the gap clicked next to the other connector of its crossing "
                    "(Shift+F)"));

    QMenu* help = window.menuBar()->addMenu(QObject::tr("&Help"));
    about = Add(help, QObject::tr("&About Morvane"), QStringLiteral("about"), {});

    QToolBar* bar = window.addToolBar(QObject::tr("Tools"));
    // saveState() and restoreState() know a tool bar by its object name; renaming it would lose
    // the place a user gave it.
    bar->setObjectName(QStringLiteral("tools"));
    // The same action as in the Tools menu, so disabling it there disables the button too.
    bar->addAction(gapping);
}

}  // namespace morvane::editor
