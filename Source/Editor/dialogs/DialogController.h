#pragma once

#include <QObject>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Host/session/DrawingFormats.h"
#include "window/EditorOptions.h"

class QWidget;

namespace morvane::editor {

class DrawingPlace;
class EditorSettings;

// The editor's dialogs: the drawing's properties, the preferences, how a DXF is read,
// which folio of a project is opened, and what the editor is.
class DialogController final : public QObject {
    Q_OBJECT

  public:
    DialogController(QWidget& window, EditorSettings& settings, const EditorOptions& options,
                     DrawingPlace& place);

    void ShowDrawingProperties();
    void ShowPreferences();
    // Names the gap database in use, `database`.
    void ShowAbout(const std::string& database);
    // How a DXF is read: as kept under `key`, its identity, in the database at `databaseUrl`
    // (or under its path, as before it was known by its identity), else as the user answers
    // the first time it is opened, choosing among the layers of `groups` (the answer kept);
    // none when the user gives up.
    std::optional<host::DxfImportOptions> DxfOptionsFor(const std::filesystem::path& file,
                                                        const std::string& key,
                                                        const host::DxfLayout& groups,
                                                        const std::string& databaseUrl);
    // The folio of a project to open, the first while a script plays; none when the user
    // cancels.
    std::optional<int> FolioOf(const std::vector<host::QetFolioEntry>& folios);

  private:
    void Warn(const QString& text);

    QWidget& m_window;
    EditorSettings& m_settings;
    const EditorOptions& m_options;
    DrawingPlace& m_place;
};

}  // namespace morvane::editor
