#pragma once

#include <optional>
#include <string>

#include "Host/drawing/Drawing.h"
#include "Host/export/PictureOptions.h"

namespace morvane::host {

enum class ExportFormat { Svg, Pdf, Png, Dxf };

// The format that the file's name ends in (.svg, .pdf, .png or .dxf, in any case); none for
// another.
std::optional<ExportFormat> ExportFormatOf(const std::string& file);

// Writes the drawing as a picture or a DXF. Raises what the writer raises.
void ExportDrawing(const Drawing& drawing, const PictureOptions& options, ExportFormat format,
                   const std::string& file);

}  // namespace morvane::host
