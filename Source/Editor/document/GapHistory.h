#pragma once

#include <QUndoCommand>
#include <QUndoStack>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Host/drawing/Gap.h"
#include "Host/records/GapDatabase.h"

namespace morvane::host {
class HostSession;
}

namespace morvane::editor {

// Turns each change of a connector's gaps into one step of the undo stack, and
// puts gaps back when a step is undone or redone. A change is seen by comparing the
// bound connector's gaps with what they were after the last event, so every way the
// command edits (a click, the bar's heal button) is one step.
class GapHistory {
  public:
    // Why a restored connector could not be recorded.
    using Warning = std::function<void(const std::string&)>;
    // Told each change of a connector's gaps, with what they were and are.
    using Watcher = std::function<void(const std::string& connector, const host::Gaps& before,
                                       const host::Gaps& after)>;

    GapHistory(host::HostSession& session, QUndoStack& stack, Warning warning);

    // One watcher at a time; an empty one watches nothing.
    void Watch(Watcher watcher) { m_watcher = std::move(watcher); }
    // Tells the watcher of a change made outside the history (by a tool over the whole
    // drawing); nothing when the gaps are the same.
    void Changed(const std::string& connector, const host::Gaps& before,
                 const host::Gaps& after) const;

    // After each event: a change since the last one becomes a step.
    void Settle();

    // Gives the connector these gaps. While the command is bound to it, the command
    // binds it afresh, so its crossings, orphan gaps and heal button follow, and
    // records it as it lets it go; otherwise the connector is recorded here.
    void Restore(const std::string& connector, const host::Gaps& gaps);
    // The same for several connectors at once, recorded in one transaction.
    void Restore(const std::vector<host::ConnectorGaps>& records);

    // Decides the connector's conflict for the other side: it takes the gaps they
    // recorded, as one step, so that undoing it records the gaps it had over theirs.
    void TakeTheirs(const std::string& connector);

    // The connector took what someone else recorded over `before`: no step of the
    // history, and a command bound to it binds it afresh.
    void Followed(const std::string& connector, const host::Gaps& before);

    // Whether the command is bound to the connector; if so it binds it afresh, so that
    // it follows what changed behind its back (gaps, the drawing's gap size).
    bool RebindIfBound(const std::string& connector);

    // What the connector's store holds; none when it has no store.
    host::Gaps GapsOf(const std::string& connector) const;

  private:
    // Warns of those of `connectors` that the database server does not hold back
    // (those it does, the window's warning shows).
    void Warn(const std::vector<std::string>& connectors, const std::exception& error);
    void Remember();

    host::HostSession& m_session;
    QUndoStack& m_stack;
    Warning m_warning;
    Watcher m_watcher;
    std::string m_known;
    host::Gaps m_knownGaps;
};

// One change of one connector's gaps. Pushing it does not apply it again: it has
// happened.
class GapChange final : public QUndoCommand {
  public:
    GapChange(GapHistory& history, std::string connector, host::Gaps before, host::Gaps after);

    void undo() override;
    void redo() override;

  private:
    GapHistory& m_history;
    std::string m_connector;
    host::Gaps m_before;
    host::Gaps m_after;
    bool m_done = true;
};

}  // namespace morvane::editor
