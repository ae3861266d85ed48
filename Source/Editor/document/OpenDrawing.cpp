#include "document/OpenDrawing.h"

#include "Host/DrawingFile.h"
#include "Host/HostPaths.h"

namespace morvane::editor {

OpenDrawing::OpenDrawing(const std::filesystem::path& file, const host::HostRegistry& controls,
                         std::shared_ptr<host::GapDatabase> database, std::ostream& diagnostics,
                         GapHistory::Warning warning)
    : m_file(file),
      m_loaded(host::LoadDrawing(file)),
      m_session(m_loaded, host::DocumentPath(file), std::move(database), diagnostics, controls,
                true),
      m_history(m_session, m_stack, std::move(warning)) {}

void OpenDrawing::Save(const std::filesystem::path& file) {
    host::SaveDrawing(m_session.Engine().Current(), file);
    m_file = file;
    m_stack.setClean();
}

}  // namespace morvane::editor
