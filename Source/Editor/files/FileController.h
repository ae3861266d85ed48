#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/convert/FileFormat.h"
#include "Host/drawing/OutputPaths.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/DrawingExport.h"
#include "Host/session/DrawingFormats.h"
#include "Host/session/HostRegistry.h"
#include "window/EditorOptions.h"

class QMainWindow;
class QMenu;

namespace morvane::editor {

class DialogController;
class DrawingPlace;
class EditorSettings;
class OpenDrawing;
class RecordController;

// The drawing's files: opening a drawing or a DXF in place, importing a foreign file,
// closing, saving and exporting, and the recent files.
class FileController final : public QObject {
    Q_OBJECT

  public:
    FileController(QMainWindow& window, EditorSettings& settings, const EditorOptions& options,
                   const host::HostRegistry& controls, DrawingPlace& place,
                   RecordController& records, DialogController& dialogs);

    // Opens the file in place of the drawing open now, which is closed first (asking
    // about unsaved changes); a QElectroTech project is imported, a folio of it chosen.
    // Returns false, having said why, when it is not opened.
    bool Open(const QString& file);
    // Closes the drawing open now: the command is ended first, and unsaved changes
    // asked about unless `ask` is false. Returns false when the user keeps it open.
    bool CloseDrawing(bool ask = true);
    bool Save();
    bool SaveAs();
    // Converts a DXF, a KiCad schematic or the folio the user chooses of a QElectroTech
    // project and opens it as a new, unsaved drawing in place of the one open now. Returns
    // false, having said why, when it is refused or no folio is chosen.
    bool Import(const QString& file);
    // Writes the drawing as an SVG, PDF, PNG or DXF, told by the file's extension.
    // Returns false, having said why, when it is not written.
    bool Export(const QString& file, host::GapStyle style);

    // The file dialogs of the File menu, and what they lead to.
    void AskOpen();
    void AskImport();
    void AskExport();
    // Lists the recent files in the menu, each opening its file.
    void ShowRecentFiles(QMenu& menu);

  private:
    using MakeDrawing =
        std::function<std::unique_ptr<OpenDrawing>(std::shared_ptr<host::GapDatabase>)>;

    bool OpenAs(const MakeDrawing& make, const QString& recent);
    // Those the file kept before it was known by its identity and handles become its own;
    // the user is told.
    void TakeOverFormerRecords(host::GapDatabase* database, const host::DxfFile& dxf,
                               const std::filesystem::path& file);
    // Import, of a file whose format is told.
    // The file's format, or none when it is of no format we read, which is then said.
    std::optional<host::FileFormat> FormatOf(const std::filesystem::path& file);
    bool ImportAs(const std::filesystem::path& source, host::FileFormat format);
    bool SaveTo(const QString& file);
    void Warn(const QString& text);
    // The files no save or export may name: the SQLite file of the gap database in use
    // and the foreign file the open drawing was imported from.
    std::vector<host::NamedFile> KeptFiles();

    QMainWindow& m_window;
    EditorSettings& m_settings;
    const EditorOptions& m_options;
    const host::HostRegistry& m_controls;
    DrawingPlace& m_place;
    RecordController& m_records;
    DialogController& m_dialogs;
};

}  // namespace morvane::editor
