/*
 * Chooses an output format from a file's name and hands the drawing to the matching writer: one
 * picture writer for SVG, PDF and PNG, another for DXF.
 */
#include "Host/session/DrawingExport.h"

#include <filesystem>

#include "Host/convert/TextEncoding.h"
#include "Host/export/DxfExport.h"
#include "Host/export/PictureFiles.h"

namespace morvane::host {

std::optional<ExportFormat> ExportFormatOf(const std::string& file) {
    // Only the last part of the path counts, so plans.pdf/sheet has no format.
    const std::string name = std::filesystem::path(file).filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    // The text after the last dot decides: sheet.old.PDF is a PDF, a bare .svg is an SVG, and a
    // name ending in a dot has no format.
    const std::string suffix = AsciiLower(name.substr(dot + 1));
    if (suffix == "svg") {
        return ExportFormat::Svg;
    }
    if (suffix == "pdf") {
        return ExportFormat::Pdf;
    }
    if (suffix == "png") {
        return ExportFormat::Png;
    }
    if (suffix == "dxf") {
        return ExportFormat::Dxf;
    }
    return std::nullopt;
}

void ExportDrawing(const Drawing& drawing, const PictureOptions& options, ExportFormat format,
                   const std::string& file) {
    switch (format) {
        case ExportFormat::Svg:
            WritePicture(drawing, options, PictureFormat::Svg, file);
            return;
        case ExportFormat::Pdf:
            WritePicture(drawing, options, PictureFormat::Pdf, file);
            return;
        case ExportFormat::Png:
            WritePicture(drawing, options, PictureFormat::Png, file);
            return;
        case ExportFormat::Dxf:
            WriteDxf(drawing, options, file);
            return;
    }
}

}  // namespace morvane::host
