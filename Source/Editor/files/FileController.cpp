/*
 * Carries out the file commands of the editor: opening, importing, exporting, saving and closing.
 * Opening and importing prepare what they can first, then meet in OpenAs, which closes the current
 * drawing, connects to the database, builds the new OpenDrawing and hands it to the window. Saving
 * ends in SaveTo, which CloseDrawing also reaches when the user wants changes kept. Failures
 * caught along the way become warnings and a false answer, and when the editor plays a script,
 * closing asks nothing and the recent files stay untouched.
 */
#include "files/FileController.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <iostream>

#include "Host/convert/FileFormat.h"
#include "Host/session/DrawingFormats.h"
#include "dialogs/DialogController.h"
#include "dialogs/Warning.h"
#include "document/DrawingPlace.h"
#include "document/OpenDrawing.h"
#include "records/RecordController.h"
#include "settings/EditorSettings.h"
#include "window/MessageTime.h"

namespace morvane::editor {

namespace {

// Qt splits a filter at each ";;", and the dialog starts with the first entry.
const QString kDrawingFilter = QObject::tr("Drawings (*.json);;All files (*)");
const QString kOpenFilter = QObject::tr(
    "Drawings, DXF, KiCad schematics and QElectroTech projects (*.json *.dxf *.kicad_sch *.qet);;"
    "All files (*)");
const QString kDxfFilter = QObject::tr("DXF, saved in place (*.dxf);;Drawings (*.json)");

}  // namespace

FileController::FileController(QMainWindow& window, EditorSettings& settings,
                               const EditorOptions& options, const host::HostRegistry& controls,
                               DrawingPlace& place, RecordController& records,
                               DialogController& dialogs)
    : m_window(window),
      m_settings(settings),
      m_options(options),
      m_controls(controls),
      m_place(place),
      m_records(records),
      m_dialogs(dialogs) {}

void FileController::Warn(const QString& text) {
    // Qualified, because the member function of the same name hides the free one.
    editor::Warn(m_window, m_options.playing, text);
}

// Lists the files that no output may overwrite: the database's own and, for an imported drawing,
// its source. Export and SaveTo both check against it.
std::vector<host::NamedFile> FileController::KeptFiles() {
    std::vector<host::NamedFile> kept = m_records.DatabaseFiles();
    if (OpenDrawing* drawing = m_place.Drawing(); drawing && !drawing->Source().empty()) {
        kept.push_back({"the imported file", drawing->Source().string()});
    }
    return kept;
}

void FileController::AskOpen() {
    const QString file =
        QFileDialog::getOpenFileName(&m_window, tr("Open Drawing"), {}, kOpenFilter);
    if (!file.isEmpty()) {
        Open(file);
    }
}

void FileController::AskImport() {
    const QString file = QFileDialog::getOpenFileName(
        &m_window, tr("Import Drawing"), {},
        tr("DXF, KiCad schematics and QElectroTech projects (*.dxf *.kicad_sch *.qet)"));
    if (!file.isEmpty()) {
        Import(file);
    }
}

std::optional<host::FileFormat> FileController::FormatOf(const std::filesystem::path& file) {
    try {
        return host::DrawingFormatOf(file);
    } catch (const std::exception& error) {
        Warn(QString::fromStdString(error.what()));
        return std::nullopt;
    }
}

// Chooses the route by format. A DXF stays tied to its file and can be saved in place, KiCad and
// QElectroTech files are converted into an unsaved drawing, and the rest is read as a drawing
// file.
bool FileController::Open(const QString& file) {
    const std::filesystem::path path(file.toStdString());
    const std::optional<host::FileFormat> told = FormatOf(path);
    if (!told) {
        return false;
    }
    const host::FileFormat format = *told;
    if (format == host::FileFormat::Dxf) {
        std::optional<host::DxfFile> dxf;
        std::optional<host::DxfImportOptions> options;
        try {
            // The layout is read and the options are settled while the current drawing is still
            // open, so an unreadable file or a dialog without an answer leaves that drawing where
            // it is.
            dxf = host::ReadDxfLayout(path);
            options = m_dialogs.DxfOptionsFor(path, host::DxfKey(*dxf, path), dxf->layout,
                                              m_records.DatabaseUrl());
        } catch (const std::exception& error) {
            Warn(QString::fromStdString(error.what()));
            return false;
        }
        if (!options) {
            return false;
        }
        // Capturing locals by reference works because OpenAs calls the function before it returns
        // and does not keep it.
        return OpenAs(
            [this, &path, &options, &dxf](std::shared_ptr<host::GapDatabase> database) {
                host::ReadDxfDrawing(*dxf, path, *options);
                // Must come before the OpenDrawing is made: its session opens with the gaps the
                // database has, and the DXF is moved away in the next statement.
                TakeOverFormerRecords(database.get(), *dxf, path);
                return std::make_unique<OpenDrawing>(
                    std::move(*dxf), path, m_controls, std::move(database), std::cerr,
                    [this](const std::string& text) { Warn(QString::fromStdString(text)); });
            },
            file);
    }
    // Those files are never written: saving asks for a drawing file.
    if (format == host::FileFormat::Kicad || format == host::FileFormat::Qet) {
        return ImportAs(path, format);
    }
    return OpenAs(
        [this, file](std::shared_ptr<host::GapDatabase> database) {
            return std::make_unique<OpenDrawing>(
                std::filesystem::path(file.toStdString()), m_controls, std::move(database),
                std::cerr, [this](const std::string& text) { Warn(QString::fromStdString(text)); });
        },
        file);
}

// Unlike Open, this also converts a DXF, with default options, into a new unsaved drawing that is
// not tied to the DXF.
bool FileController::Import(const QString& file) {
    const std::filesystem::path source(file.toStdString());
    const std::optional<host::FileFormat> format = FormatOf(source);
    return format && ImportAs(source, *format);
}

bool FileController::ImportAs(const std::filesystem::path& source, host::FileFormat format) {
    host::Drawing drawing;
    try {
        host::FolioChoice folio;
        // Only a QElectroTech project asks for a folio; the other formats pass the default choice.
        // No answer ends the import before the current drawing is closed.
        if (format == host::FileFormat::Qet) {
            const std::optional<int> chosen = m_dialogs.FolioOf(host::ProjectFolios(source));
            if (!chosen) {
                return false;
            }
            folio.number = *chosen;
        }
        drawing = host::ImportGapped(source, format, host::DxfImportOptions{}, folio).drawing;
    } catch (const std::exception& error) {
        Warn(QString::fromStdString(error.what()));
        return false;
    }
    return OpenAs(
        [this, &source, &drawing](std::shared_ptr<host::GapDatabase> database) {
            return std::make_unique<OpenDrawing>(
                std::move(drawing), source, m_controls, std::move(database), std::cerr,
                [this](const std::string& text) { Warn(QString::fromStdString(text)); });
        },
        {});
}

void FileController::TakeOverFormerRecords(host::GapDatabase* database, const host::DxfFile& dxf,
                                           const std::filesystem::path& file) {
    if (database == nullptr) {
        return;
    }
    try {
        if (const auto told = host::TakeOverDxfRecords(*database, dxf, file)) {
            Warn(QString::fromStdString(file.string() + ": " + *told));
        }
    } catch (const host::DatabaseError& error) {
        Warn(QString::fromStdString(error.what()));
    }
}

// Shared last part of opening and importing; `make` builds the drawing from the database
// connection. The current drawing is closed first, which the user can refuse. If connecting or
// building then fails, the window is left with no drawing.
bool FileController::OpenAs(const MakeDrawing& make, const QString& recent) {
    if (!CloseDrawing()) {
        return false;
    }
    std::unique_ptr<OpenDrawing> drawing;
    try {
        drawing = make(m_records.Connect());
    } catch (const std::exception& error) {
        Warn(QString::fromStdString(error.what()));
        return false;
    }
    m_place.Hold(std::move(drawing));
    if (!m_options.playing && !recent.isEmpty()) {
        m_settings.AddRecentFile(recent);
    }
    // Comes after Hold, so that the window follows the new drawing and not an empty place.
    m_place.Settle();
    return true;
}

// Writes a picture or DXF of the drawing as it stands, unsaved changes included. The drawing's
// file, undo stack and modified state are not touched.
bool FileController::Export(const QString& file, host::GapStyle style) {
    OpenDrawing* open = m_place.Drawing();
    if (open == nullptr) {
        return false;
    }
    const std::string name = file.toStdString();
    const std::optional<host::ExportFormat> format = host::ExportFormatOf(name);
    const host::Drawing drawing = open->Session().Engine().Current();
    try {
        std::vector<host::NamedFile> inputs = KeptFiles();
        // The drawing's own file is added here but not in SaveTo, because writing over it is the
        // purpose of saving and not of exporting.
        inputs.push_back({"the drawing", open->File().string()});
        host::CheckOutputs(inputs, {{"the file", name}});
        host::PictureOptions options;
        options.style = style;
        if (!format) {
            Warn(tr("%1: expected a file name ending in .svg, .pdf, .png or .dxf").arg(file));
            return false;
        }
        host::ExportDrawing(drawing, options, *format, name);
    } catch (const std::exception& error) {
        Warn(tr("The drawing was not exported: %1").arg(QString::fromStdString(error.what())));
        return false;
    }
    m_window.statusBar()->showMessage(tr("Exported to %1").arg(QFileInfo(file).absoluteFilePath()),
                                      kMessageTime);
    return true;
}

void FileController::AskExport() {
    if (m_place.Drawing() == nullptr) {
        return;
    }
    const QString file = QFileDialog::getSaveFileName(
        &m_window, tr("Export Drawing"), {},
        tr("Pictures and DXF (*.svg *.pdf *.png *.dxf);;SVG (*.svg);;PDF (*.pdf);;PNG "
           "(*.png);;DXF (*.dxf)"));
    if (file.isEmpty()) {
        return;
    }
    // The order must match the values of host::GapStyle, because the index of the chosen text is
    // cast to it below: "Arc" has index 1 and becomes the style with value 1.
    const QStringList styles{tr("Gap"), tr("Arc"), tr("Square")};
    bool chosen = false;
    const QString style = QInputDialog::getItem(
        &m_window, tr("Export Drawing"), tr("Crossed gaps drawn as:"), styles, 0, false, &chosen);
    if (chosen) {
        Export(file, static_cast<host::GapStyle>(styles.indexOf(style)));
    }
}

// Answers whether the place is free for another drawing: true when none was open or it has been
// dropped, false when the user cancels. Without a question, `discard` stays false and the undo
// stack is not rewound.
bool FileController::CloseDrawing(bool ask) {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        return true;
    }
    bool discard = false;
    if (ask && !m_options.playing && drawing->Modified()) {
        const auto answer = QMessageBox::question(
            &m_window, tr("Morvane"),
            tr("%1 has unsaved changes. Save them?")
                .arg(QFileInfo(QString::fromStdString(drawing->File().string())).fileName()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // A save that fails, or whose file dialog is cancelled, counts as a cancel, so unsaved
        // work is not dropped.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) {
            return false;
        }
        discard = answer == QMessageBox::Discard;
    }
    drawing->Session().Close(nullptr);
    // Changes not kept leave the database too, so the drawing opens as it was saved.
    if (discard && drawing->History().cleanIndex() >= 0) {
        // Runs the steps between here and the last save, and each one restores and records its
        // gaps. With the clean index at 2 and five steps done, three are undone; after undoing
        // past the save, steps are redone instead.
        drawing->History().setIndex(drawing->History().cleanIndex());
    }
    // Last, since the window forgets the drawing here and `drawing` must not be used afterwards.
    m_place.Drop();
    return true;
}

bool FileController::Save() {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        return false;
    }
    // An import has only a suggested name, so its first save has to ask for one.
    if (drawing->NeverSaved()) {
        return SaveAs();
    }
    return SaveTo(QString::fromStdString(drawing->File().string()));
}

bool FileController::SaveAs() {
    OpenDrawing* drawing = m_place.Drawing();
    if (drawing == nullptr) {
        return false;
    }
    const QString file = QFileDialog::getSaveFileName(
        &m_window, tr("Save Drawing As"), QString::fromStdString(drawing->File().string()),
        drawing->InPlace() ? kDxfFilter : kDrawingFilter);
    return !file.isEmpty() && SaveTo(file);
}

// Needs an open drawing, which Save and SaveAs have checked. A false answer means the save did not
// finish, and CloseDrawing then keeps the drawing open.
bool FileController::SaveTo(const QString& file) {
    try {
        host::CheckOutputs(KeptFiles(), {{"the file", file.toStdString()}});
        const std::vector<std::string> notes =
            m_place.Drawing()->Save(std::filesystem::path(file.toStdString()));
        // Notes name parts that could not be written in place. They are shown as warnings, but the
        // save still counts as done.
        for (const std::string& note : notes) {
            Warn(QString::fromStdString(note));
        }
    } catch (const std::exception& error) {
        Warn(tr("The drawing was not saved: %1").arg(QString::fromStdString(error.what())));
        return false;
    }
    if (!m_options.playing) {
        m_settings.AddRecentFile(file);
    }
    // Lets the window take up the file name and the clean undo state.
    m_place.Settle();
    return true;
}

void FileController::ShowRecentFiles(QMenu& menu) {
    menu.clear();
    for (const QString& file : m_settings.RecentFiles()) {
        // The name is captured by value, because the action is triggered long after the loop
        // variable is gone.
        connect(menu.addAction(file), &QAction::triggered, this, [this, file] { Open(file); });
    }
    // Enabled even with no files, so that the menu can open and show its greyed-out entry.
    menu.setEnabled(true);
    if (menu.isEmpty()) {
        menu.addAction(tr("No recent files"))->setEnabled(false);
    }
}

}  // namespace morvane::editor
