#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Host/convert/DxfImport.h"
#include "Host/drawing/Drawing.h"

namespace morvane::host {

// A drawing read from a DXF, a KiCad schematic or a drawing file of our own, with
// what a foreign file held that was left out.
struct ImportedDrawing {
    Drawing drawing;
    std::vector<std::string> leftOut;
    // Read from a foreign file, not from a drawing file of our own.
    bool converted = false;
};

// The message's end for a file that holds no drawing.
inline constexpr const char* kExpectedDrawing =
    "expected a morvane-drawing JSON file, or a DXF or KiCad schematic to convert";

// Raises ConvertError (or DrawingFileError for a drawing file of our own) naming the
// file; a file that holds no drawing is refused in one line that says what was expected.
ImportedDrawing ImportDrawing(const std::filesystem::path& file, const DxfImportOptions& options);

}  // namespace morvane::host
