#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Host/records/DatabaseServer.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::host {

// A drawing opened for work on all of it at once: the file with the gaps the database
// holds for it, in the engine, and the database server through which the connectors
// changed are recorded.
class BatchDrawing {
  public:
    // Problems with the database are told on `diagnostics`; the drawing's own gaps
    // are used when it cannot be read. The recordings are by `user`, else the login name.
    BatchDrawing(const std::string& file, const std::string& database, std::ostream& diagnostics,
                 const std::optional<std::string>& user = std::nullopt);
    // The same for a drawing already read from `file` (a foreign file read in memory).
    BatchDrawing(const Drawing& drawing, const std::string& file, const std::string& database,
                 std::ostream& diagnostics, const std::optional<std::string>& user = std::nullopt);

    engine::Sheet& Sheet() const { return *m_engine->Sheet(); }
    const EngineDrawing& Engine() const { return *m_engine; }
    // The standard gap's half-width: the drawing's own, in metres.
    double HalfGap() const { return m_halfGap; }
    // Metres per unit of the file, which names its points in its own units.
    double MetresPerUnit() const { return m_metresPerUnit; }

    // Records the connectors at these places on the sheet, in one transaction. False,
    // with the reason told, when the database would not take them.
    bool Record(const std::vector<std::uint32_t>& places);
    // The database server the connectors are recorded through.
    DatabaseServer& Server() const { return *m_server; }
    // Writes the drawing as it stands now.
    void Save(const std::string& file) const;
    // The drawing as it stands now.
    Drawing Current() const { return m_engine->Current(); }

  private:
    void Open(const Drawing& drawing, EngineEntries entries, const std::string& file,
              const std::string& database, const std::optional<std::string>& user);

    std::ostream& m_diagnostics;
    std::unique_ptr<EngineDrawing> m_engine;
    double m_halfGap;
    double m_metresPerUnit;
    platform::Ref<DatabaseServer> m_server;
};

}  // namespace morvane::host
