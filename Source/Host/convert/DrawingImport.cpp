/*
 * Reads a file whole, gives its text to the reader for its format and gathers the drawing, what
 * was left out and the notes into one ImportedDrawing. The first overload finds the format with
 * DrawingFormatOf and calls the second, which also serves callers that know it already.
 */
#include "Host/convert/DrawingImport.h"

#include "Host/convert/ConvertError.h"
#include "Host/convert/DxfInPlace.h"
#include "Host/convert/FileFormat.h"
#include "Host/convert/KicadSchematic.h"
#include "Host/convert/QetFolio.h"
#include "Host/convert/QetProject.h"
#include "Host/drawing/DrawingFile.h"

namespace morvane::host {

ImportedDrawing ImportDrawing(const std::filesystem::path& file, const DxfImportOptions& options,
                              FolioChoice folio) {
    return ImportDrawing(file, DrawingFormatOf(file), options, folio);
}

ImportedDrawing ImportDrawing(const std::filesystem::path& file, FileFormat format,
                              const DxfImportOptions& options, FolioChoice folio) {
    const std::string name = file.string();
    const std::string text = ReadWhole(file);
    switch (format) {
        case FileFormat::Drawing:
            // `converted` keeps its default of false, which marks a drawing file of our own.
            return {ParseDrawing(text, name), {}};
        case FileFormat::Kicad: {
            ImportedDrawing imported;
            imported.drawing = ReadKicadSchematic(text, name, &imported.leftOut);
            imported.converted = true;
            return imported;
        }
        case FileFormat::Dxf: {
            DxfFile read = OpenDxf(text, name, options);
            // Filled by the order of ImportedDrawing's members, so reordering the two lists of
            // strings there would swap them here without an error.
            return {std::move(read.import.drawing), std::move(read.import.leftOut), true,
                    std::move(read.notes)};
        }
        case FileFormat::Qet: {
            const QetProject project(text, name);
            const std::size_t folios = project.Folios().size();
            // No choice is accepted for at most one folio and is then read as folio 1; three
            // folios without a choice are refused.
            if (folio.number == 0 && folios > 1) {
                throw ConvertError(name + ": the QElectroTech project holds " +
                                   std::to_string(folios) +
                                   " folios; say which one (--folio N; --list-folios lists them)");
            }
            QetFolioDrawing read = ConvertQetFolio(project, folio.number == 0 ? 1 : folio.number);
            return {std::move(read.drawing), std::move(read.leftOut), true, std::move(read.notes)};
        }
        case FileFormat::NotADrawing:
            break;
    }
    // NotADrawing alone gets here, as the other cases return or raise.
    throw ConvertError(name + ": not a drawing; " + kExpectedDrawing);
}

}  // namespace morvane::host
