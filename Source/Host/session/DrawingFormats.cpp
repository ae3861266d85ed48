/*
 * Opens, identifies and saves drawings of foreign formats, tying the converters to the gap
 * database. A DXF to be saved in place is read in two steps, because its options may be kept in
 * the database: ReadDxfLayout gives the groups and with them the key, KeptDxfOptions can look the
 * options up by it, and ReadDxfDrawing then reads the geometry. The save functions splice the
 * changed gaps back into those groups.
 */
#include "Host/session/DrawingFormats.h"

#include "Host/convert/DxfOptionsText.h"
#include "Host/convert/FileFormat.h"
#include "Host/drawing/OutputFile.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/FormerRecords.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/FittingGap.h"

namespace morvane::host {

namespace {

// A drawing that was not converted keeps its gaps as they came.
ImportedDrawing Gapped(ImportedDrawing imported) {
    if (imported.converted) {
        GiveFittingGap(imported.drawing);
    }
    return imported;
}

}  // namespace

std::vector<QetFolioEntry> ProjectFolios(const std::filesystem::path& file) {
    return QetProject(ReadWhole(file), file.string()).Folios();
}

ImportedDrawing ImportGapped(const std::filesystem::path& file, const DxfImportOptions& options,
                             FolioChoice folio) {
    return Gapped(ImportDrawing(file, options, folio));
}

ImportedDrawing ImportGapped(const std::filesystem::path& file, FileFormat format,
                             const DxfImportOptions& options, FolioChoice folio) {
    return Gapped(ImportDrawing(file, format, options, folio));
}

DxfFile ReadDxfLayout(const std::filesystem::path& file) {
    return ReadDxfGroups(ReadWhole(file), file.string());
}

void ReadDxfDrawing(DxfFile& dxf, const std::filesystem::path& file,
                    const DxfImportOptions& options) {
    ReadDxfGeometry(dxf, file.string(), options);
}

std::string DxfKey(const DxfFile& dxf, const std::filesystem::path& file) {
    return dxf.layout.fingerprint.empty() ? DocumentPath(file) : dxf.layout.fingerprint;
}

std::optional<std::string> TakeOverDxfRecords(GapDatabase& database, const DxfFile& dxf,
                                              const std::filesystem::path& file) {
    return TakeOverFormerRecords(database, file, DxfKey(dxf, file), dxf.import.numbered);
}

std::string WriteDxfInPlace(const DxfFile& dxf, const Drawing& drawing, const std::string& file,
                            std::vector<std::string>& notes, const std::string& fingerprint) {
    // The text is made in full before the output file is opened, so a splice that throws leaves
    // the file as it was.
    std::string text = SpliceDxf(dxf, drawing, notes, fingerprint);
    OutputFile out(file);
    out.Device().write(text.data(), static_cast<qint64>(text.size()));
    out.Commit();
    return text;
}

DxfFile SaveDxfInPlace(const DxfFile& dxf, const Drawing& drawing, const std::string& file,
                       std::vector<std::string>& notes, const std::string& fingerprint) {
    // Parses the text just written instead of reading the file back, and with the same options as
    // before, so that the next splice starts from the groups as they now stand.
    return OpenDxf(WriteDxfInPlace(dxf, drawing, file, notes, fingerprint), file, dxf.options);
}

std::optional<DxfImportOptions> KeptDxfOptions(GapDatabase& database, const std::string& key,
                                               const std::filesystem::path& file) {
    auto text = database.ImportOptions(key);
    // Only a missing entry leads to the path: text that is found under the key but no longer reads
    // gives none, even if the path has an entry too.
    if (!text) {
        text = database.ImportOptions(DocumentPath(file));
    }
    if (text) {
        return DxfOptionsFromText(*text);
    }
    return std::nullopt;
}

void KeepDxfOptions(GapDatabase& database, const std::string& key,
                    const DxfImportOptions& options) {
    database.KeepImportOptions(key, DxfOptionsText(options));
}

}  // namespace morvane::host
