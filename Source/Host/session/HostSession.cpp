/*
 * Runs one drawing with its database, controls and command as an editor session. Construction
 * reads the records, opens the drawing with them and joins the database server and the optional
 * gap bar to it. Events then pass from Play through Dispatch to Deliver, which drives the mouse
 * control, bar, selection or window, and Trace writes down what each one led to. Close ends a
 * running command and tries waiting records again. The other methods bring gaps from the database
 * into the drawing or write the drawing out.
 */
#include "Host/session/HostSession.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "Host/export/PictureFiles.h"
#include "Host/records/Recorder.h"
#include "Host/session/GapRefresh.h"
#include "Host/session/Trace.h"
#include "library/MemberIds.h"
#include "library/loader/GapBarClient.h"
#include "library/loader/GappingBinding.h"
#include "platform/ControlSites.h"
#include "platform/EngineApplication.h"
#include "platform/ErrorConvention.h"

namespace morvane::host {

HostSession::HostSession(const Drawing& drawing, std::string path,
                         std::shared_ptr<GapDatabase> database, std::ostream& diagnostics,
                         const HostRegistry& controls, WithGapBar bar)
    : HostSession(drawing, EngineEntries::Of(drawing), std::move(path), std::move(database),
                  diagnostics, controls, bar) {}

// The path and the database are passed on as copies, not moved, because ReadAtOpen uses both in
// the same argument list and the order in which arguments are evaluated is not fixed.
HostSession::HostSession(const Drawing& header, EngineEntries entries, std::string path,
                         std::shared_ptr<GapDatabase> database, std::ostream& diagnostics,
                         const HostRegistry& controls, WithGapBar bar)
    // The entries are read here and taken only by the member made from them, after every
    // argument: the constructor called takes them by reference.
    : HostSession(header, std::move(entries), path, database, diagnostics, controls, bar,
                  ReadAtOpen(*database, path, entries.OwnGaps(), diagnostics)) {}

// The drawing is built first, from the gaps that were read, because the server needs its document.
// What was read from the database goes on to the server.
HostSession::HostSession(const Drawing& header, EngineEntries&& entries, std::string path,
                         std::shared_ptr<GapDatabase> database, std::ostream& diagnostics,
                         const HostRegistry& controls, WithGapBar bar, OpenedRecords opened)
    : m_controls(controls),
      m_drawing(header, std::move(entries), opened.recorded),
      m_reporter(std::make_shared<ErrorReporter>(&diagnostics)),
      m_messageBox(std::make_shared<MessageBox>(&diagnostics)) {
    // The callback here and the crossing lookup set below both refer to m_drawing inside this
    // session, so the server must not call them once the session is gone.
    m_server = std::make_shared<DatabaseServer>(
        std::move(database), m_drawing.Document(), std::move(path),
        [this](const platform::Ref<platform::IConnector>& connector) {
            return m_drawing.IdOf(connector);
        },
        std::move(opened.read));
    m_server->SetCrossings(CrossingsOn(m_drawing));
    m_application = std::make_shared<HostApplication>(m_drawing.Application(), m_server);
    if (bar == WithGapBar::Yes) {
        const GapBarSite site{m_reporter, m_screen};
        m_bar.emplace(m_controls.Create(kGapBarProgId, &site));
        // The command finds the bar here and talks to it through _GapBar.
        m_drawing.Application()
            ->EngineRibbonBars()
            ->Add(platform::kGappingRibbonBar)
            ->EngineControls()
            ->Add(loader::GapBarClient::Attach(m_bar->Control()));
    }
}

HostSession::~HostSession() {
    // The command goes first, while the drawing, bar, server and controls it was given are still
    // there; the members are destroyed only after this body.
    m_command.reset();
}

// Changes nothing and throws at the first line that does not fit the drawing or the bar, with the
// script's name and line number in front of the message.
void HostSession::Check(const std::vector<ScriptLine>& lines, const std::string& script) const {
    auto refuse = [&](const ScriptLine& line, const std::string& problem) {
        throw ScriptError(script + ":" + std::to_string(line.number) + ": " + problem);
    };
    auto known = [&](const ScriptLine& line, const std::string& id) {
        if (!m_drawing.Find(id)) {
            refuse(line, "the drawing has no object \"" + id + "\"");
        }
    };
    for (const ScriptLine& line : lines) {
        if (const auto* click = std::get_if<event::Click>(&line.event)) {
            // A click may have no pick or an empty one; neither names an object to look up.
            if (click->pick && !click->pick->empty()) {
                known(line, *click->pick);
            }
        } else if (const auto* select = std::get_if<event::Select>(&line.event)) {
            for (const std::string& id : select->ids) {
                known(line, id);
            }
        } else if (const auto* size = std::get_if<event::BarSize>(&line.event)) {
            // Without a bar the size events do nothing in Deliver, so their entries are not
            // checked either.
            if (m_bar) {
                auto entries = m_bar->SizeEntries();
                if (std::find(entries.begin(), entries.end(), size->entry) == entries.end()) {
                    refuse(line, "the size list has no entry \"" + size->entry + "\"");
                }
            }
        }
    }
}

void HostSession::SetMessagePresenter(MessageBox::Presenter presenter) {
    m_messageBox->SetPresenter(std::move(presenter));
}

std::string HostSession::BoundId() const {
    return m_command ? m_drawing.IdOf(loader::BoundConnector(*m_command)) : std::string();
}

// A command that has said it is done is still held until the next Start or the end of the session,
// so holding one is not enough. Start sets m_commandControl before m_command, so the control is
// there whenever the command is.
bool HostSession::CommandRunning() const {
    return m_command && !m_commandControl->Done();
}

void HostSession::Start() {
    // A command started again replaces the one running, which is ended first.
    if (CommandRunning()) {
        // Raised while the old command still has its controls, so it can end in the ordinary way
        // before it is released.
        m_commandControl->RaiseTerminate();
    }
    // Released before the controls are replaced. The new command gets controls of its own, so
    // nothing of the last run, such as its being done, carries over.
    m_command.reset();
    m_commandControl = std::make_shared<engine::CommandControl>(m_application, m_reporter);
    m_mouseControl = std::make_shared<engine::MouseControl>(m_drawing.Application(), m_reporter);
    const GappingSite site{m_commandControl, m_mouseControl, m_reporter, m_messageBox, m_screen};
    m_command = m_controls.Create(kGappingProgId, &site);
    // The command is handed its host object first; only then is the initialize event raised.
    m_command->Call(dispid::Command_Initialize,
                    {platform::Ref<platform::Object>(std::make_shared<HostCommand>())});
    m_commandControl->RaiseInitialize();
}

// Carries out one event. Moves and clicks are dropped when no command is running, and bar events
// when there is no bar, without an error in either case. Select and Zoom act on the drawing
// whether or not a command runs.
void HostSession::Deliver(const Event& event) {
    std::visit(Overloaded{
                   [&](const event::Start&) { Start(); },
                   // Once a command has said it is done, the editor routes the pointer
                   // to it no more.
                   [&](const event::Move& move) {
                       if (CommandRunning()) {
                           m_mouseControl->Move(move.x, move.y);
                       }
                   },
                   [&](const event::Click& click) {
                       if (!CommandRunning()) {
                           return;
                       }
                       // No pick and a pick are different calls: the first passes only the
                       // position, the second also the object that was found under that id.
                       if (!click.pick) {
                           m_mouseControl->Click(click.button, click.x, click.y);
                       } else {
                           m_mouseControl->Click(click.button, click.x, click.y,
                                                 m_drawing.Find(*click.pick));
                       }
                   },
                   [&](const event::BarGap& gap) {
                       if (m_bar) {
                           m_bar->ClickGapUntil(gap.on);
                       }
                   },
                   [&](const event::BarSize& size) {
                       if (m_bar) {
                           m_bar->ChooseSize(size.entry);
                       }
                   },
                   [&](const event::BarHeal&) {
                       if (m_bar) {
                           m_bar->ClickHeal();
                       }
                   },
                   [&](const event::Select& select) {
                       // The event gives the whole selection: objects selected before and not
                       // named again are no longer selected.
                       std::vector<platform::Ref<platform::Object>> objects;
                       for (const std::string& id : select.ids) {
                           objects.push_back(m_drawing.Find(id));
                       }
                       m_drawing.Document()->EngineSelectSet()->Replace(std::move(objects));
                   },
                   [&](const event::Zoom& zoom) { m_drawing.Window()->Zoom(zoom.factor); },
                   [&](const event::Terminate&) {
                       // Asks only whether a command was ever started, not whether it is still
                       // running, so a terminate event also reaches the control of a command that
                       // is done. Before the first Start it does nothing.
                       if (m_commandControl) {
                           m_commandControl->RaiseTerminate();
                       }
                   },
               },
               event);
}

void HostSession::Dispatch(const Event& event) {
    // A route, when set, gets the event in place of Deliver, not in addition to it.
    if (m_route) {
        m_route(event);
    } else {
        Deliver(event);
    }
}

void HostSession::Play(int n, const std::string& action, const std::string& where,
                       const std::function<void()>& body, std::ostream* trace) {
    // Counted from zero for each event, so the clears and refreshes in the trace belong to this
    // event alone.
    m_drawing.Application()->EngineDisplay()->ResetCounts();
    const auto begin = std::chrono::steady_clock::now();
    // An event that fails is reported as its own error, and the session goes on.
    if (!platform::Guard(*m_reporter, where, body)) {
        // Stays set for the rest of the playing, so one failed event marks the whole session even
        // if later ones succeed.
        m_failed = true;
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
    // Traced after a failure too, so the entry shows the error that was just reported.
    Trace(n, action, took.count(), trace);
    // Close numbers its own steps from here.
    m_lastLine = n;
}

// The place handed on with each event has the form "script:line: action", so an error report leads
// back to the line that caused it.
void HostSession::Play(const std::vector<ScriptLine>& lines, const std::string& script,
                       std::ostream* trace) {
    for (const ScriptLine& line : lines) {
        Play(
            line.number, line.action,
            script + ":" + std::to_string(line.number) + ": " + line.action,
            [&] { Dispatch(line.event); }, trace);
    }
}

// The steps go through Play, so they are guarded and traced like script lines. After a script
// whose last line was 12, ending the command is traced as 13 and recording what waits as 14; if no
// command was running, the recording is 13.
void HostSession::Close(std::ostream* trace) {
    if (CommandRunning()) {
        Play(
            m_lastLine + 1, "terminate", "close: terminate", [&] { Dispatch(event::Terminate{}); },
            trace);
    }
    // Records that wait for the database get one more try before the drawing is gone.
    if (m_server->Retryable()) {
        Play(
            m_lastLine + 1, "close", "close", [&] { m_server->RecordPending(); }, trace);
    }
}

void HostSession::TakeTheirs(const std::string& connector) {
    // Tested before the server is asked, so an unknown id leaves the server as it was.
    if (!m_drawing.Find(connector)) {
        throw std::invalid_argument("the drawing has no connector \"" + connector + "\"");
    }
    ReplaceGaps(connector, m_server->TakeTheirs(connector));
}

// Answers the object whose gaps were replaced, or null when the drawing has none with that id, in
// which case nothing is changed.
platform::Ref<engine::DrawingObject> HostSession::ReplaceGaps(const std::string& connector,
                                                              Gaps gaps) {
    auto object = m_drawing.Find(connector);
    if (object) {
        m_drawing.ReplaceGaps(object, std::move(gaps));
    }
    return object;
}

void HostSession::RecordConnectors(const std::vector<platform::Ref<platform::Object>>& connectors) {
    // The qualifier is needed: inside the class the plain name means this method and hides the
    // function of the namespace.
    host::RecordConnectors(*m_server, m_drawing.Document(), connectors);
}

// Answers true only when the drawing was changed. The server compares what the drawing shows with
// the other record and decides; for an outcome other than Theirs the gaps stay as they are. A
// connector without a store is taken to show no gaps.
bool HostSession::FollowRecord(const std::string& connector, const RecordedConnector& theirs) {
    auto object = m_drawing.Find(connector);
    if (!object) {
        return false;
    }
    const auto store = EngineDrawing::StoreOf(*object);
    const Gaps shown = store ? store->Contents() : Gaps{};
    if (m_server->Follow(connector, shown, theirs) != DatabaseServer::Followed::Theirs) {
        return false;
    }
    m_drawing.ReplaceGaps(object, theirs.gaps);
    return true;
}

// Writes one entry with the state after the event. Errors, messages and records are kept in
// growing lists, of which an entry shows only the part added since the last call: with 3 errors
// seen and 5 now there, subspan(3) gives the last two.
void HostSession::Trace(int n, const std::string& action, double us, std::ostream* trace) {
    const auto& display = m_drawing.Application()->EngineDisplay();
    const auto& errors = m_reporter->Reports();
    const auto& messages = m_messageBox->Shown();
    const auto& records = m_server->Recorded();
    if (trace != nullptr) {
        TraceEntry entry;
        entry.n = n;
        entry.action = action;
        entry.prompt = m_drawing.Application()->StatusPrompt();
        entry.display = display->Items();
        entry.clears = display->ClearCount();
        entry.refreshes = display->RefreshCount();
        entry.us = us;
        entry.bound = BoundId();
        // False both before the first Start and while the command runs.
        entry.ended = m_commandControl && m_commandControl->Done();
        const auto& objects = m_drawing.Sheet()->AllObjects();
        // Gaps are listed in full each time, not only those the event changed. A store that has
        // been emptied appears with an empty list.
        for (const std::uint32_t place : m_drawing.StoredPlaces()) {
            if (auto store = EngineDrawing::StoreOf(*objects[place])) {
                entry.gaps.emplace_back(objects[place]->Id(), store->Contents());
            }
        }
        entry.errors = std::span(errors).subspan(m_errorsSeen);
        entry.messages = std::span(messages).subspan(m_messagesSeen);
        entry.records = std::span(records).subspan(m_recordsSeen);
        *trace << TraceLine(entry) << '\n' << std::flush;
    }
    // Moved on even when there is no trace stream, so an entry written later does not repeat what
    // came before it.
    m_errorsSeen = errors.size();
    m_messagesSeen = messages.size();
    m_recordsSeen = records.size();
}

// Draws the drawing as it stands now, with the gaps from the stores. The items on the display are
// added only for a preview; otherwise an empty span stands in for them.
void HostSession::WriteSvg(const std::string& file, bool preview) const {
    const auto& display = m_drawing.Application()->EngineDisplay()->Items();
    WriteSessionSvg(m_drawing.Current(),
                    preview ? std::span(display) : std::span<const engine::DisplayItem>(),
                    m_drawing.Window()->UnitsPerPixel(), file);
}

}  // namespace morvane::host
