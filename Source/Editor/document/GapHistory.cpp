/*
 * Keeps a snapshot of the gaps of the connector the command is bound to, and lets Settle turn a
 * difference from it into a GapChange on the undo stack. Undoing or redoing that step comes back
 * through Restore, which puts the gaps into the session and then either binds the command afresh
 * or records the connector. Restore, TakeTheirs and Followed refresh the snapshot themselves, so
 * the next Settle does not take their changes for the user's.
 */
#include "document/GapHistory.h"

#include "Host/session/EngineDrawing.h"
#include "Host/session/HostSession.h"
#include "library/MemberIds.h"
#include "platform/AutomationError.h"

namespace morvane::editor {

GapHistory::GapHistory(host::HostSession& session, QUndoStack& stack, Warning warning)
    : m_session(session), m_stack(stack), m_warning(std::move(warning)) {}

host::Gaps GapHistory::GapsOf(const std::string& connector) const {
    if (const auto object = m_session.Engine().Find(connector)) {
        if (const auto store = host::EngineDrawing::StoreOf(*object)) {
            return store->Contents();
        }
    }
    return {};
}

void GapHistory::Changed(const std::string& connector, const host::Gaps& before,
                         const host::Gaps& after) const {
    if (m_watcher && before != after) {
        m_watcher(connector, before, after);
    }
}

void GapHistory::Remember() {
    m_known = m_session.BoundId();
    m_knownGaps = GapsOf(m_known);
}

// Compares the connector known from the last event, even when the command has moved on since. If A
// was known with no gaps, now holds one, and B is bound, a step for A is pushed and B becomes the
// known connector.
void GapHistory::Settle() {
    const std::string connector = m_known;
    host::Gaps before = std::move(m_knownGaps);
    // Known before the push, since pushing tells the stack's watchers, who settle again.
    Remember();
    if (!connector.empty()) {
        host::Gaps now = GapsOf(connector);
        if (now != before) {
            Changed(connector, before, now);
            m_stack.push(new GapChange(*this, connector, std::move(before), std::move(now)));
        }
    }
}

void GapHistory::Restore(const std::string& connector, const host::Gaps& gaps) {
    Restore(std::vector<host::ConnectorGaps>{{connector, gaps}});
}

void GapHistory::Restore(const std::vector<host::ConnectorGaps>& records) {
    std::vector<platform::Ref<platform::Object>> unbound;
    std::vector<std::string> ids;
    for (const host::ConnectorGaps& record : records) {
        const host::Gaps before = GapsOf(record.connector);
        const auto object = m_session.ReplaceGaps(record.connector, record.gaps);
        // A null answer skips the connector: the watcher is not told and nothing is recorded for
        // it.
        if (!object) {
            continue;
        }
        Changed(record.connector, before, record.gaps);
        // Caught for each connector, so that one which fails to bind afresh does not keep the
        // others from being restored.
        try {
            if (!RebindIfBound(record.connector)) {
                unbound.push_back(object);
                ids.push_back(record.connector);
            }
        } catch (const std::exception& error) {
            Warn({record.connector}, error);
        }
    }
    try {
        m_session.RecordConnectors(unbound);
    } catch (const std::exception& error) {
        Warn(ids, error);
    }
    Remember();
}

void GapHistory::Warn(const std::vector<std::string>& connectors, const std::exception& error) {
    std::string unrecorded;
    // With connectors A, B and C, of which the server holds back B, the warning begins with "A, C:
    // "; when it holds back all three, nothing is said here.
    for (const std::string& connector : connectors) {
        if (!m_session.Database().Holds(connector)) {
            unrecorded += (unrecorded.empty() ? "" : ", ") + connector;
        }
    }
    if (!unrecorded.empty()) {
        m_warning(unrecorded + ": " + error.what() +
                  "; the drawing shows the restored gaps, the database still holds the "
                  "earlier ones");
    }
}

void GapHistory::TakeTheirs(const std::string& connector) {
    // Read first, because the session then puts the other side's gaps in their place.
    host::Gaps mine = GapsOf(connector);
    m_session.TakeTheirs(connector);
    host::Gaps theirs = GapsOf(connector);
    Changed(connector, mine, theirs);
    RebindIfBound(connector);
    // Known before the push, since pushing tells the stack's watchers, who settle again.
    Remember();
    if (theirs != mine) {
        m_stack.push(new GapChange(*this, connector, std::move(mine), std::move(theirs)));
    }
}

void GapHistory::Followed(const std::string& connector, const host::Gaps& before) {
    Changed(connector, before, GapsOf(connector));
    RebindIfBound(connector);
    // What the bound connector holds now is no change of the user's.
    Remember();
}

bool GapHistory::RebindIfBound(const std::string& connector) {
    if (!m_session.CommandRunning() || m_session.BoundId() != connector) {
        return false;
    }
    m_session.Command()->Call(
        dispid::InitializeMyConnectorObjects,
        {platform::Ref<platform::Object>(m_session.Engine().Find(connector))});
    return true;
}

GapChange::GapChange(GapHistory& history, std::string connector, host::Gaps before,
                     host::Gaps after)
    : m_history(history),
      m_connector(std::move(connector)),
      m_before(std::move(before)),
      m_after(std::move(after)) {
    setText(QStringLiteral("gaps of %1").arg(QString::fromStdString(m_connector)));
}

void GapChange::undo() {
    m_history.Restore(m_connector, m_before);
}

void GapChange::redo() {
    // QUndoStack::push calls redo at once. That first call only clears the flag; later calls, each
    // after an undo, put the gaps back.
    if (m_done) {
        m_done = false;
        return;
    }
    m_history.Restore(m_connector, m_after);
}

}  // namespace morvane::editor
