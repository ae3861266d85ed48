/*
 * Checks a session script against the open drawing, then has the drawing's host session play it
 * with its events routed back into the editor. Play installs Route on the session; Route turns
 * moves and clicks into mouse events through Pointer, calls the window or canvas for starts and
 * zooms, and hands the other events to the session. Finish comes last: it closes the session and
 * takes the route away.
 */
#include "play/ScriptPlayer.h"

#include <QApplication>
#include <stdexcept>

#include "Host/session/HostSession.h"
#include "canvas/DrawingCanvas.h"
#include "canvas/PlayedMouseEvent.h"
#include "window/EditorWindow.h"

namespace morvane::editor {

namespace {

std::optional<Qt::MouseButton> QtButton(std::int16_t button) {
    switch (button) {
        case 1:
            return Qt::LeftButton;
        case 2:
            return Qt::RightButton;
        default:
            return std::nullopt;
    }
}

}  // namespace

ScriptPlayer::ScriptPlayer(EditorWindow& window) : m_window(window) {}

void ScriptPlayer::Play(const std::vector<host::ScriptLine>& lines, const std::string& script,
                        std::ostream* trace) {
    OpenDrawing* drawing = m_window.Drawing();
    if (drawing == nullptr) {
        throw std::runtime_error("a script plays on an open drawing");
    }
    // The whole script is looked through before the route is set, so a bad button on the last line
    // stops it before the first event is played.
    for (const host::ScriptLine& line : lines) {
        const auto* click = std::get_if<host::event::Click>(&line.event);
        if (click != nullptr && !QtButton(click->button)) {
            throw host::ScriptError(script + ":" + std::to_string(line.number) +
                                    ": the editor clicks button 1 (left) or 2 (right), not " +
                                    std::to_string(click->button));
        }
    }
    host::HostSession& session = drawing->Session();
    session.Check(lines, script);
    session.SetRoute([this](const host::Event& event) { Route(event); });
    session.Play(lines, script, trace);
}

// The route is cleared after the close because it holds a pointer to this player, which the
// session must not keep.
void ScriptPlayer::Finish(std::ostream* trace) {
    if (OpenDrawing* drawing = m_window.Drawing()) {
        drawing->Session().Close(trace);
        drawing->Session().SetRoute({});
        m_window.Settle();
    }
}

void ScriptPlayer::Pointer(QEvent::Type type, Qt::MouseButton button, double x, double y,
                           const std::optional<std::string>& pick) {
    DrawingCanvas& canvas = m_window.Canvas();
    PlayedMouseEvent::Pick located;
    // Three cases: no pick leaves `located` as constructed, an empty pick becomes a null object,
    // and a name is looked up in the engine.
    if (pick) {
        located = pick->empty() ? nullptr
                                : platform::Ref<platform::Object>(
                                      m_window.Drawing()->Session().Engine().Find(*pick));
    }
    // Qt reports the buttons down after the event, so a release no longer counts its own button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    PlayedMouseEvent event(type, canvas.PixelOf({x, y}), button, held, {x, y}, located);
    // sendEvent returns once the canvas has handled the event, so it can live on the stack and
    // script events keep their order.
    QApplication::sendEvent(&canvas, &event);
}

void ScriptPlayer::Route(const host::Event& event) {
    host::HostSession& session = m_window.Drawing()->Session();
    std::visit(host::Overloaded{
                   [&](const host::event::Start&) { m_window.StartGapping(); },
                   [&](const host::event::Move& move) {
                       Pointer(QEvent::MouseMove, Qt::NoButton, move.x, move.y, std::nullopt);
                   },
                   [&](const host::event::Click& click) {
                       // Play has refused buttons other than 1 and 2, so the optional holds a
                       // value here.
                       const Qt::MouseButton button = *QtButton(click.button);
                       Pointer(QEvent::MouseButtonPress, button, click.x, click.y, click.pick);
                       Pointer(QEvent::MouseButtonRelease, button, click.x, click.y, click.pick);
                   },
                   [&](const host::event::Zoom& zoom) { m_window.Canvas().Zoom(zoom.factor); },
                   // The bar's own widgets are clicked, the selection replaced and the
                   // command ended as the host does it.
                   [&](const auto& other) {
                       session.Deliver(other);
                       m_window.Settle();
                   },
               },
               event);
}

}  // namespace morvane::editor
