#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Host/convert/DxfImport.h"
#include "Host/convert/FileFormat.h"
#include "Host/drawing/Drawing.h"

namespace morvane::host {

// A drawing read from a DXF, a KiCad schematic, a folio of a QElectroTech project or a
// drawing file of our own, with what a foreign file held that was left out, and notes on
// what was drawn otherwise than the file has it, each naming the file.
struct ImportedDrawing {
    Drawing drawing;
    std::vector<std::string> leftOut;
    // Read from a foreign file, not from a drawing file of our own.
    bool converted = false;
    std::vector<std::string> notes = {};
};

// Which folio of a QElectroTech project to read; 0 for the only one.
struct FolioChoice {
    int number = 0;
};

// Raises ConvertError (or DrawingFileError for a drawing file of our own) naming the
// file; a file that holds no drawing is refused in one line that says what was expected.
// A project of several folios needs `folio` to say which.
ImportedDrawing ImportDrawing(const std::filesystem::path& file, const DxfImportOptions& options,
                              FolioChoice folio = {});
// Likewise, for a file whose format DrawingFormatOf has told.
ImportedDrawing ImportDrawing(const std::filesystem::path& file, FileFormat format,
                              const DxfImportOptions& options, FolioChoice folio = {});

}  // namespace morvane::host
