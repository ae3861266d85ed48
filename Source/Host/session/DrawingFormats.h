#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Host/convert/DrawingImport.h"
#include "Host/convert/DxfImport.h"
#include "Host/convert/DxfInPlace.h"
#include "Host/convert/QetProject.h"
#include "Host/drawing/Drawing.h"

namespace morvane::host {

class GapDatabase;

// The folios of a QElectroTech project. Raises ConvertError when it cannot be read.
std::vector<QetFolioEntry> ProjectFolios(const std::filesystem::path& file);

// Converts the foreign file (see ImportDrawing); a drawing converted is gapped at the size
// that fits it.
ImportedDrawing ImportGapped(const std::filesystem::path& file, const DxfImportOptions& options,
                             FolioChoice folio = {});
// Likewise, for a file whose format DrawingFormatOf has told.
ImportedDrawing ImportGapped(const std::filesystem::path& file, FileFormat format,
                             const DxfImportOptions& options, FolioChoice folio = {});

// A DXF's groups and layout, read to be saved back in place; its drawing is read once the
// options are known (ReadDxfDrawing).
DxfFile ReadDxfLayout(const std::filesystem::path& file);
// Reads the drawing of a DXF whose groups ReadDxfLayout read, with `options`.
void ReadDxfDrawing(DxfFile& dxf, const std::filesystem::path& file,
                    const DxfImportOptions& options);
// The DXF's identity in the database: its fingerprint, or its path when it has none.
std::string DxfKey(const DxfFile& dxf, const std::filesystem::path& file);
// The records the DXF kept under its path before it was known by its identity and handles
// become its own (see TakeOverFormerRecords); answers what to tell the user. Raises
// DatabaseError.
std::optional<std::string> TakeOverDxfRecords(GapDatabase& database, const DxfFile& dxf,
                                              const std::filesystem::path& file);
// Writes the DXF's groups again, atomically, with the connectors whose gaps `drawing`
// changed cut; what could not be cut goes to `notes`, and a `fingerprint` given is the copy's
// own (see SpliceDxf). Answers the text written.
std::string WriteDxfInPlace(const DxfFile& dxf, const Drawing& drawing, const std::string& file,
                            std::vector<std::string>& notes, const std::string& fingerprint = {});

// Writes the DXF in place as WriteDxfInPlace does; answers it as written, which the next save
// starts from.
DxfFile SaveDxfInPlace(const DxfFile& dxf, const Drawing& drawing, const std::string& file,
                       std::vector<std::string>& notes, const std::string& fingerprint = {});

// How the DXF was read before, kept in the database under `key`, its identity, or else under
// its path, as before it was known by its identity; none when nothing is kept or what is
// kept no longer reads. Raises DatabaseError.
std::optional<DxfImportOptions> KeptDxfOptions(GapDatabase& database, const std::string& key,
                                               const std::filesystem::path& file);
// Keeps how the DXF is read under its identity. Raises DatabaseError.
void KeepDxfOptions(GapDatabase& database, const std::string& key, const DxfImportOptions& options);

}  // namespace morvane::host
