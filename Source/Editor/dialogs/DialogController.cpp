/*
 * Shows dialogs over the editor window and passes back what the user chose. The controller holds
 * only references, so the window, settings, options and place must outlive it. While a script
 * plays, the DXF and folio questions are answered without a dialog, and warnings go through the
 * free function that writes them to standard error.
 */
#include "dialogs/DialogController.h"

#include <QMessageBox>
#include <memory>

#include "Host/records/GapDatabase.h"
#include "dialogs/Warning.h"
#include "document/DrawingPlace.h"
#include "properties/DrawingPropertiesDialog.h"
#include "properties/DxfOptionsDialog.h"
#include "settings/PreferencesDialog.h"
#include "window/FolioChooser.h"

namespace morvane::editor {

DialogController::DialogController(QWidget& window, EditorSettings& settings,
                                   const EditorOptions& options, DrawingPlace& place)
    : m_window(window), m_settings(settings), m_options(options), m_place(place) {}

// The qualified call is needed: inside the class, plain Warn would find this one-argument member
// and hide the free function.
void DialogController::Warn(const QString& text) {
    editor::Warn(m_window, m_options.playing, text);
}

void DialogController::ShowDrawingProperties() {
    // With no drawing open this does nothing.
    if (OpenDrawing* drawing = m_place.Drawing()) {
        DrawingPropertiesDialog dialog(*drawing, &m_window);
        dialog.exec();
    }
}

void DialogController::ShowPreferences() {
    PreferencesDialog dialog(m_settings, &m_window);
    dialog.exec();
}

void DialogController::ShowAbout(const std::string& database) {
    // The box shows rich text, so the database name is escaped to keep a < or & in it from being
    // read as markup.
    QMessageBox::about(&m_window, tr("About Morvane"),
                       tr("<p><b>Morvane %1</b></p><p>Places and removes gaps where the "
                          "connectors of a drawing cross.</p><p>Database: %2</p>")
                           .arg(QStringLiteral(MORVANE_VERSION),
                                QString::fromStdString(database).toHtmlEscaped()));
}

std::optional<host::DxfImportOptions> DialogController::DxfOptionsFor(
    const std::filesystem::path& file, const std::string& key, const host::DxfLayout& groups,
    const std::string& databaseUrl) {
    std::unique_ptr<host::GapDatabase> database;
    try {
        database = std::make_unique<host::GapDatabase>(databaseUrl);
        if (const auto kept = host::KeptDxfOptions(*database, key, file)) {
            return kept;
        }
    } catch (const host::DatabaseError& error) {
        Warn(tr("How the DXF is read is not kept: %1").arg(QString::fromStdString(error.what())));
        // Without a database the answer given below is not stored, so a failure here is not
        // followed by a second warning about keeping it.
        database.reset();
    }
    if (m_options.playing) {
        // Defaults used for a script are not kept, so the user is still asked when the file is
        // next opened by hand.
        return host::DxfImportOptions{};
    }
    DxfOptionsDialog dialog(file.string(), groups.layers, &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const host::DxfImportOptions options = dialog.Options();
    if (database) {
        try {
            host::KeepDxfOptions(*database, key, options);
        } catch (const host::DatabaseError& error) {
            Warn(tr("How the DXF is read is not kept: %1")
                     .arg(QString::fromStdString(error.what())));
        }
    }
    return options;
}

std::optional<int> DialogController::FolioOf(const std::vector<host::QetFolioEntry>& folios) {
    // A script plays on the first folio: nobody is there to choose.
    if (m_options.playing || folios.empty()) {
        return 1;
    }
    return ChooseFolio(&m_window, folios);
}

}  // namespace morvane::editor
