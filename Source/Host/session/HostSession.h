#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/CommandControl.h"
#include "Engine/MouseControl.h"
#include "Host/records/DatabaseServer.h"
#include "Host/records/OpenedRecords.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/ErrorReporter.h"
#include "Host/session/HostApplication.h"
#include "Host/session/HostRegistry.h"
#include "Host/session/HostedGapBar.h"
#include "Host/session/MessageBox.h"
#include "Host/session/Screen.h"
#include "Host/session/SessionScript.h"
#include "library/loader/ControlRef.h"

namespace morvane::host {

// What the host hands a new command as its command object; the command only passes
// it on to its command control.
class HostCommand final : public virtual platform::Object {};

// Whether a session makes the gap bar, which needs a QApplication.
enum class WithGapBar : bool { No, Yes };

// One drawing open in the host with the gapping command run on it: the engine, the
// host's services and the database, and the script played through the engine's
// controls as a user's events arrive. The command and its bar are made through
// `controls`, which must outlive the session.
class HostSession {
  public:
    // `path` identifies the drawing in the database. Errors and messages are echoed
    // on `diagnostics`. Without a QApplication, pass WithGapBar::No.
    HostSession(const Drawing& drawing, std::string path, std::shared_ptr<GapDatabase> database,
                std::ostream& diagnostics, const HostRegistry& controls, WithGapBar bar);
    // The same for a drawing read straight into the engine: `header` gives all but its
    // objects, which `entries` holds.
    HostSession(const Drawing& header, EngineEntries entries, std::string path,
                std::shared_ptr<GapDatabase> database, std::ostream& diagnostics,
                const HostRegistry& controls, WithGapBar bar);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Refuses, with the script's name and the line, a line naming an object the
    // drawing lacks or a size the bar does not list.
    void Check(const std::vector<ScriptLine>& lines, const std::string& script) const;

    // How a played event reaches the drawing; by default straight to Deliver. An
    // editor routes it through its window, as a user's event would come.
    using Route = std::function<void(const Event&)>;
    void SetRoute(Route route) { m_route = std::move(route); }
    // Hands the event to the engine's controls, the bar or the drawing.
    void Deliver(const Event& event);

    // Plays every line of `script`, writing the trace line of each to `trace` when
    // given. An event that fails is reported, naming the script's line, and the
    // session goes on.
    void Play(const std::vector<ScriptLine>& lines, const std::string& script, std::ostream* trace);
    // Closes the drawing: a command still running is terminated and traced as one
    // more "terminate", numbered after the script's last line; records still held
    // back for the database are tried once more, traced as one more "close".
    // Whatever is still held back after it is in Database().Pending().
    void Close(std::ostream* trace);

    // Decides a conflict of the connector for the other side's record: its store
    // holds their gaps from now on. (For mine, see DatabaseServer::KeepMine.)
    void TakeTheirs(const std::string& connector);
    // Makes the connector's store hold `gaps`, as an undo or a conflict decided for theirs
    // does; answers the connector, or nothing when the drawing has none of that id.
    platform::Ref<engine::DrawingObject> ReplaceGaps(const std::string& connector, Gaps gaps);
    // Records the connectors, changed outside the command, in one transaction as gap-all
    // records them. Raises what the database raises.
    void RecordConnectors(const std::vector<platform::Ref<platform::Object>>& connectors);
    // Someone else recorded the connector: its store holds their gaps from now on
    // unless it was changed here (see DatabaseServer::Follow). True when it does.
    bool FollowRecord(const std::string& connector, const RecordedConnector& theirs);

    // The drawing's own standard gap from now on (none: the command's); a running
    // command takes it when it next binds a connector.
    void SetStandardGap(std::optional<double> half) { m_drawing.SetGap(half); }

    // The drawing as it stands, with the last preview on top when `preview`.
    void WriteSvg(const std::string& file, bool preview) const;

    const EngineDrawing& Engine() const { return m_drawing; }
    const ErrorReporter& Errors() const { return *m_reporter; }
    const DatabaseServer& Database() const { return *m_server; }
    // The server through which a change made outside the command is recorded, and
    // which holds back what is not recorded yet (Pending, KeepMine, RecordPending).
    const platform::Ref<DatabaseServer>& Server() const { return m_server; }
    bool CommandRunning() const;
    // Whether an event, or the close, failed (and was reported).
    bool Failed() const { return m_failed; }

    // Who answers the command's messages; by default they are answered with OK.
    void SetMessagePresenter(MessageBox::Presenter presenter);
    // Empty without a bar (see the constructor).
    HostedGapBar* Bar() { return m_bar ? &*m_bar : nullptr; }
    // The running command's mouse control; empty before the first start.
    const platform::Ref<engine::MouseControl>& Mouse() const { return m_mouseControl; }
    // The command made by the last start; empty before it.
    const loader::ControlRef* Command() const { return m_command ? &*m_command : nullptr; }
    // The id of the connector the command is bound to; empty when none.
    std::string BoundId() const;

  private:
    void Start();
    HostSession(const Drawing& header, EngineEntries&& entries, std::string path,
                std::shared_ptr<GapDatabase> database, std::ostream& diagnostics,
                const HostRegistry& controls, WithGapBar bar, OpenedRecords opened);
    // Hands the event to the route, or to Deliver when none is set.
    void Dispatch(const Event& event);
    // Runs one event's body, reporting a failure under `where`, and traces it.
    void Play(int n, const std::string& action, const std::string& where,
              const std::function<void()>& body, std::ostream* trace);
    void Trace(int n, const std::string& action, double us, std::ostream* trace);

    const HostRegistry& m_controls;
    EngineDrawing m_drawing;
    platform::Ref<ErrorReporter> m_reporter;
    platform::Ref<MessageBox> m_messageBox;
    platform::Ref<Screen> m_screen = std::make_shared<Screen>();
    platform::Ref<DatabaseServer> m_server;
    platform::Ref<HostApplication> m_application;
    std::optional<HostedGapBar> m_bar;

    platform::Ref<engine::CommandControl> m_commandControl;
    platform::Ref<engine::MouseControl> m_mouseControl;
    std::optional<loader::ControlRef> m_command;
    Route m_route;

    // Where the reports, messages and records of the event being traced begin.
    std::size_t m_errorsSeen = 0;
    std::size_t m_messagesSeen = 0;
    std::size_t m_recordsSeen = 0;
    int m_lastLine = 0;
    bool m_failed = false;
};

}  // namespace morvane::host
