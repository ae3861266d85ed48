/*
 * Joins one drawing's file, its host session and its undo stack. The constructors differ in where
 * the drawing comes from; after that, gap changes go through GapHistory or the session, and saving
 * marks the stack clean. Saving to another path gives the copy an identity of its own, so that its
 * records part from those of the drawing it came from.
 */
#include "document/OpenDrawing.h"

#include <QUuid>

#include "Host/drawing/DrawingFile.h"
#include "Host/records/DatabasePaths.h"
#include "Host/session/EngineDrawing.h"
#include "document/StandardGapChange.h"

namespace morvane::editor {

// Members are initialized in the order the class declares them, and this relies on it: m_loaded
// comes before m_id and m_session, which read it, and m_stack before m_history, which refers to
// it.
OpenDrawing::OpenDrawing(const std::filesystem::path& file, const host::HostRegistry& controls,
                         std::shared_ptr<host::GapDatabase> database, std::ostream& diagnostics,
                         GapHistory::Warning warning)
    : m_file(file),
      m_neverSaved(false),
      m_loaded(host::LoadDrawing(file)),
      m_id(m_loaded.id),
      m_session(m_loaded, host::DocumentKey(m_loaded, file), std::move(database), diagnostics,
                controls, host::WithGapBar::Yes),
      m_history(m_session, m_stack, std::move(warning)) {}

// The file name is only a suggestion until the first save: a source named plant.kicad_sch gives
// plant.json in the same folder.
OpenDrawing::OpenDrawing(host::Drawing imported, const std::filesystem::path& source,
                         const host::HostRegistry& controls,
                         std::shared_ptr<host::GapDatabase> database, std::ostream& diagnostics,
                         GapHistory::Warning warning)
    : m_file(std::filesystem::path(source).replace_extension(".json")),
      m_source(source),
      m_neverSaved(true),
      m_loaded(std::move(imported)),
      m_id(m_loaded.id),
      m_session(m_loaded, host::DocumentKey(m_loaded, m_file), std::move(database), diagnostics,
                controls, host::WithGapBar::Yes),
      m_history(m_session, m_stack, std::move(warning)) {}

// The drawing is copied out of the DXF before the DXF is moved into m_dxf, so m_loaded must stay
// declared ahead of m_dxf. m_id stays empty here.
OpenDrawing::OpenDrawing(host::DxfFile dxf, const std::filesystem::path& file,
                         const host::HostRegistry& controls,
                         std::shared_ptr<host::GapDatabase> database, std::ostream& diagnostics,
                         GapHistory::Warning warning)
    : m_file(file),
      m_neverSaved(false),
      m_loaded(dxf.import.drawing),
      m_dxf(std::move(dxf)),
      m_session(m_loaded, host::DocumentKey(m_loaded, file), std::move(database), diagnostics,
                controls, host::WithGapBar::Yes),
      m_history(m_session, m_stack, std::move(warning)) {}

std::vector<std::string> OpenDrawing::SaveDxf(const std::filesystem::path& file) {
    std::vector<std::string> notes;
    // A copy saved as another file is another drawing, as a CAD tool's Save As makes it: it
    // gets a fingerprint of its own (and the file holds every gap as it stands).
    const bool elsewhere = host::DocumentPath(file) != host::DocumentPath(m_file);
    // A new fingerprint is made only for a copy of a file that had one; otherwise the empty string
    // is passed on.
    const std::string fingerprint =
        elsewhere && !m_dxf->layout.fingerprint.empty()
            ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString()
            : std::string();
    // The result replaces the DXF held so far, so the next save starts from what was written last.
    // If writing raises, the assignment and the lines after it are not reached, and the drawing
    // keeps its file and its unsaved state.
    m_dxf = host::SaveDxfInPlace(*m_dxf, m_session.Engine().Current(), file.string(), notes,
                                 fingerprint);
    if (elsewhere) {
        m_session.Server()->SetPath(host::DocumentKey(m_dxf->import.drawing, file));
    }
    m_file = file;
    m_stack.setClean();
    return notes;
}

std::vector<std::string> OpenDrawing::Save(const std::filesystem::path& file) {
    if (m_dxf && file.extension() == ".dxf") {
        return SaveDxf(file);
    }
    // A copy saved as another file is another drawing: it does not share the records
    // of the one it was copied from.
    const bool elsewhere = host::DocumentPath(file) != host::DocumentPath(m_file);
    host::Drawing drawing = m_session.Engine().Current();
    // The identity is kept only when there is one and the path is unchanged; a first save without
    // one, or a save elsewhere, draws a new UUID.
    drawing.id = m_id.empty() || elsewhere
                     ? QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()
                     : m_id;
    // Written before any member changes, so a failed write leaves identity, file and undo state as
    // they were.
    host::SaveDrawing(drawing, file);
    if (drawing.id != m_id) {
        // The file holds every gap as it stands, so nothing needs recording under the
        // new identity until the command lets a connector go again.
        m_id = drawing.id;
        m_session.Server()->SetPath(m_id);
    }
    m_file = file;
    m_neverSaved = false;
    // From here on this is an ordinary drawing file, and InPlace answers false.
    m_dxf.reset();
    m_stack.setClean();
    return {};
}

void OpenDrawing::ChangeStandardGap(std::optional<double> half) {
    if (half != StandardGap()) {
        // Nothing is applied here, because the push itself runs the step's redo.
        m_stack.push(new StandardGapChange(*this, StandardGap(), half));
    }
}

void OpenDrawing::SetStandardGap(std::optional<double> half) {
    // The session gets the new size first, since binding afresh is what makes the command pick it
    // up.
    m_session.SetStandardGap(half);
    m_history.RebindIfBound(m_session.BoundId());
}

void OpenDrawing::RetryRecords() {
    m_session.Server()->RecordPending();
}

std::string OpenDrawing::Conflicting() const {
    for (const host::PendingRecord& held : m_session.Database().Pending()) {
        if (held.Conflicting()) {
            return held.mine.connector;
        }
    }
    return {};
}

void OpenDrawing::Decide(const std::string& connector, ConflictDecision decision) {
    if (decision == ConflictDecision::TakeTheirs) {
        m_history.TakeTheirs(connector);
        return;
    }
    // Marks the conflict as decided first, so that the recording on the next line can include this
    // connector.
    m_session.Server()->KeepMine(connector);
    m_session.Server()->RecordPending();
}

void OpenDrawing::RestoreGaps(const std::string& connector, const host::Gaps& gaps) {
    const auto object = m_session.Engine().Find(connector);
    const auto store = object ? host::EngineDrawing::StoreOf(*object) : nullptr;
    host::Gaps before = store ? store->Contents() : host::Gaps{};
    if (!object || before == gaps) {
        return;
    }
    // Restored before the push: the step's first redo does nothing, and the snapshot is already up
    // to date when the push makes the window settle.
    m_history.Restore(connector, gaps);
    m_stack.push(new GapChange(m_history, connector, std::move(before), gaps));
}

bool OpenDrawing::Follow(const std::string& connector, const host::RecordedConnector& theirs) {
    // Taken before the session follows the record, which may replace these gaps.
    const host::Gaps before = m_history.GapsOf(connector);
    if (!m_session.FollowRecord(connector, theirs)) {
        return false;
    }
    m_history.Followed(connector, before);
    return true;
}

}  // namespace morvane::editor
