#pragma once

#include <QUndoStack>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Host/drawing/Drawing.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/DrawingFormats.h"
#include "Host/session/HostRegistry.h"
#include "Host/session/HostSession.h"
#include "document/ConflictQuestion.h"
#include "document/GapHistory.h"

namespace morvane::editor {

// A drawing open in the editor: its file, the host session that runs the command on
// it, and the history of its gap changes. Unsaved changes are the steps made since
// the stack was last clean.
class OpenDrawing {
  public:
    // Reads the file (raising host::DrawingFileError when it is refused) and opens it
    // with the database's gaps for it. Database failures are echoed on `diagnostics`.
    OpenDrawing(const std::filesystem::path& file, const host::HostRegistry& controls,
                std::shared_ptr<host::GapDatabase> database, std::ostream& diagnostics,
                GapHistory::Warning warning);
    // A drawing converted from the foreign file `source`: unsaved, and saved only under a
    // name the user gives, the source's name as a drawing file being suggested.
    OpenDrawing(host::Drawing imported, const std::filesystem::path& source,
                const host::HostRegistry& controls, std::shared_ptr<host::GapDatabase> database,
                std::ostream& diagnostics, GapHistory::Warning warning);

    // A DXF opened to be saved back in place: Save to a .dxf writes its groups again with
    // the connectors whose gaps changed cut.
    OpenDrawing(host::DxfFile dxf, const std::filesystem::path& file,
                const host::HostRegistry& controls, std::shared_ptr<host::GapDatabase> database,
                std::ostream& diagnostics, GapHistory::Warning warning);

    host::HostSession& Session() { return m_session; }
    QUndoStack& History() { return m_stack; }
    GapHistory& Gaps() { return m_history; }
    const std::filesystem::path& File() const { return m_file; }
    bool Modified() const { return m_neverSaved || !m_stack.isClean(); }
    // True for an imported drawing until it is first saved.
    bool NeverSaved() const { return m_neverSaved; }
    // The foreign file an imported drawing came from, or empty: still the user's, so
    // nothing is written over it.
    const std::filesystem::path& Source() const { return m_source; }

    // Writes the drawing with its gaps to `file`, atomically (the old file stays as
    // it was when writing fails, and host::DrawingFileError says why), and makes it
    // the drawing's file. A drawing saved for the first time, or saved as another
    // file, gets a new identity, under which the database records it from then on.
    // A DXF saved as a .dxf is written in place; answers what of it could not be
    // (a connector inside a block).
    std::vector<std::string> Save(const std::filesystem::path& file);
    // Whether the drawing is a DXF that Save writes back in place.
    bool InPlace() const { return m_dxf.has_value(); }

    // Records again what the database server holds back, conflicts aside. Raises as
    // the server does when the database still refuses or someone else recorded first.
    void RetryRecords();
    // Someone else recorded the connector: unless it was changed here, it takes their
    // gaps, outside the undo stack, and a command bound to it binds it afresh. True
    // when it did.
    bool Follow(const std::string& connector, const host::RecordedConnector& theirs);
    // Gives the connector these gaps again (an old revision's) as one undo step, and
    // records it.
    void RestoreGaps(const std::string& connector, const host::Gaps& gaps);
    // The first connector whose record waits for a decision, or empty.
    std::string Conflicting() const;
    // Keeping mine records the connector's gaps over theirs at once, raising as
    // RetryRecords; taking theirs gives it their gaps (see GapHistory::TakeTheirs).
    void Decide(const std::string& connector, ConflictDecision decision);

    // Empty until the drawing is first saved, when its file had none.
    const std::string& Identity() const { return m_id; }
    const std::string& Units() const { return m_session.Engine().Units(); }

    // The drawing's own standard gap, its half-width in metres; none for the standard.
    const std::optional<double>& StandardGap() const { return m_session.Engine().Gap(); }
    // Changes it as one undo step; nothing when it is unchanged.
    void ChangeStandardGap(std::optional<double> half);
    // Gives the drawing that gap at once, outside the undo stack. A command bound to a
    // connector binds it afresh, so that its next gap and preview have the new size.
    void SetStandardGap(std::optional<double> half);

  private:
    std::vector<std::string> SaveDxf(const std::filesystem::path& file);

    std::filesystem::path m_file;
    std::filesystem::path m_source;
    bool m_neverSaved;
    host::Drawing m_loaded;
    std::optional<host::DxfFile> m_dxf;
    std::string m_id;
    host::HostSession m_session;
    QUndoStack m_stack;
    GapHistory m_history;
};

}  // namespace morvane::editor
