#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "Host/convert/DxfImport.h"
#include "Host/convert/DxfInPlace.h"
#include "Host/session/BatchDrawing.h"

namespace morvane::host {

// A DXF read with the options kept with its identity in `database` when none are given (and
// those given kept), the records it kept before it was known by its identity and its
// entities' handles taken over; notes and what went wrong with the database go to
// `diagnostics`.
DxfFile ReadKeptDxf(const std::string& file, const DxfImportOptions& options,
                    const std::string& database, std::ostream& diagnostics);

// The drawing a verb works on: a drawing file of our own, or a DXF or KiCad schematic read
// in memory with `options` as convert reads it. A DXF is kept so that it can be saved back
// in place.
class DrawingInput {
  public:
    // What a foreign file held that was read differently, or not at all, goes to
    // `diagnostics`.
    DrawingInput(const std::string& file, const DxfImportOptions& options,
                 const std::string& database, std::ostream& diagnostics,
                 const std::optional<std::string>& user);

    BatchDrawing& Drawing() { return *m_drawing; }

    // Writes the drawing as it stands now: a DXF given a DXF in place (the input's groups
    // with its gapped connectors cut), else a drawing file of our own. A DXF output for
    // another input is refused before anything is written.
    void Save(const std::string& file) const;

    // Refuses `--save` to a DXF for an input that is not one, before anything runs.
    static void CheckSave(const std::string& input, const std::optional<std::string>& save);

  private:
    std::string m_file;
    std::ostream& m_diagnostics;
    std::optional<DxfFile> m_dxf;
    std::unique_ptr<BatchDrawing> m_drawing;
};

}  // namespace morvane::host
