/*
 * Opens whatever drawing a verb is given and saves it back. The format found for the path picks
 * the route: a drawing file of our own is opened directly, a DXF goes through ReadKeptDxf, and the
 * rest are imported in memory. Each route ends in a BatchDrawing that the verb works on. Only the
 * DXF route also fills m_dxf, which Save later needs to write a DXF in place.
 */
#include "Host/cli/DrawingInput.h"

#include <filesystem>

#include "Host/convert/ConvertError.h"
#include "Host/convert/FileFormat.h"
#include "Host/convert/TextEncoding.h"
#include "Host/records/FormerRecords.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/DrawingFormats.h"
#include "Host/session/FittingGap.h"

namespace morvane::host {

namespace {

// Judges by the name alone and ignores case: "PLAN.DXF" counts, whatever the file holds.
bool NamesADxf(const std::string& file) {
    return AsciiLower(std::filesystem::path(file).extension().string()) == ".dxf";
}

// Options given are kept with the file's identity once it has been read with them;
// without any, those kept are used (under its path, where a file read before it was known by
// its identity kept them), so that every verb reads the same connectors.
class KeptOptions {
  public:
    KeptOptions(const std::string& file, const std::string& key, const DxfImportOptions& given,
                const std::string& database, std::ostream& diagnostics)
        : m_file(file), m_key(key), m_given(given), m_diagnostics(diagnostics) {
        // A database that fails here costs only the kept options, not the drawing. Tell reports
        // the error and drops the database, after which Used gives back the caller's options and
        // TakeOver and Read do nothing.
        try {
            m_database = std::make_unique<GapDatabase>(database);
            if (!given.given) {
                m_kept = KeptDxfOptions(*m_database, m_key, m_file);
            }
        } catch (const DatabaseError& error) {
            Tell(error);
        }
    }

    // m_kept is looked up only when no options were given, so given ones are never overridden by
    // kept ones.
    const DxfImportOptions& Used() const { return m_kept ? *m_kept : m_given; }

    // The records the file kept before it was read by its identity and handles become its own.
    void TakeOver(const std::map<std::string, std::string>& numbered) {
        if (!m_database) {
            return;
        }
        try {
            if (const auto told = TakeOverFormerRecords(*m_database, m_file, m_key, numbered)) {
                m_diagnostics << "morvane-host: " << m_file << ": " << *told << '\n';
            }
        } catch (const DatabaseError& error) {
            // Unlike Tell, this leaves the database open, so Read can still keep the given options
            // afterwards.
            m_diagnostics << "morvane-host: " << m_file << ": " << error.what() << '\n';
        }
    }

    // Call this only once the geometry has been read: options that make the reading throw must not
    // replace those kept earlier.
    void Read() {
        if (!m_given.given || !m_database) {
            return;
        }
        try {
            KeepDxfOptions(*m_database, m_key, m_given);
        } catch (const DatabaseError& error) {
            Tell(error);
        }
    }

  private:
    void Tell(const DatabaseError& error) {
        m_diagnostics << "morvane-host: the options the DXF is read with are not kept: "
                      << error.what() << '\n';
        m_database.reset();
    }

    std::string m_file;
    std::string m_key;
    // A reference, not a copy: the caller's options must outlive this object, as they do in
    // ReadKeptDxf.
    const DxfImportOptions& m_given;
    std::ostream& m_diagnostics;
    std::unique_ptr<GapDatabase> m_database;
    std::optional<DxfImportOptions> m_kept;
};

}  // namespace

DxfFile ReadKeptDxf(const std::string& file, const DxfImportOptions& options,
                    const std::string& database, std::ostream& diagnostics) {
    // The order matters. The key is made from the groups, the kept options are found by the key,
    // and the geometry is read with those options.
    DxfFile dxf = ReadDxfGroups(ReadWhole(file), file);
    KeptOptions kept(file, DxfKey(dxf, file), options, database, diagnostics);
    ReadDxfGeometry(dxf, file, kept.Used());
    kept.TakeOver(dxf.import.numbered);
    kept.Read();
    for (const std::string& note : dxf.notes) {
        diagnostics << "morvane-host: " << file << ": " << note << '\n';
    }
    return dxf;
}

DrawingInput::DrawingInput(const std::string& file, const DxfImportOptions& options,
                           const std::string& database, std::ostream& diagnostics,
                           const std::optional<std::string>& user)
    : m_file(file), m_diagnostics(diagnostics) {
    const FileFormat format = DrawingFormatOf(file);
    switch (format) {
        case FileFormat::Drawing:
            m_drawing = std::make_unique<BatchDrawing>(file, database, diagnostics, user);
            return;
        case FileFormat::Dxf: {
            m_dxf = ReadKeptDxf(file, options, database, diagnostics);
            // Gapped at the size that fits it, as convert would have written it.
            host::Drawing drawing = m_dxf->import.drawing;
            // Changes the copy only, so the import held in m_dxf stays as it was read.
            GiveFittingGap(drawing);
            m_drawing = std::make_unique<BatchDrawing>(drawing, file, database, diagnostics, user);
            return;
        }
        case FileFormat::Kicad:
        case FileFormat::Qet:
        case FileFormat::NotADrawing:
            break;
    }
    const ImportedDrawing imported = ImportGapped(file, format, options);
    m_drawing = std::make_unique<BatchDrawing>(imported.drawing, file, database, diagnostics, user);
}

void DrawingInput::CheckSave(const std::string& input, const std::optional<std::string>& save) {
    // The input's format is looked up only when the output is named as a DXF. Saving a KiCad
    // schematic to "out.dxf" is refused, to "out.json" it passes.
    if (save && NamesADxf(*save) && DrawingFormatOf(input) != FileFormat::Dxf) {
        throw ConvertError(*save + ": a DXF is written back in place from a DXF only; " + input +
                           " is not one (morvane-host export writes a DXF of any drawing)");
    }
}

void DrawingInput::Save(const std::string& file) const {
    // m_dxf is empty unless the input was a DXF, and a DXF input saved under another extension
    // also takes this branch.
    if (!m_dxf || !NamesADxf(file)) {
        m_drawing->Save(file);
        return;
    }
    std::vector<std::string> notes;
    WriteDxfInPlace(*m_dxf, m_drawing->Current(), file, notes);
    for (const std::string& note : notes) {
        m_diagnostics << "morvane-host: " << m_file << ": " << note << '\n';
    }
}

}  // namespace morvane::host
