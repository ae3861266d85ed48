#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "Host/export/PictureOptions.h"

namespace morvane::editor {

// What the editor keeps between runs, in the user's QSettings: the files opened
// last, the window's geometry, how the canvas draws crossed gaps, the database the gaps
// are recorded in and the name they are recorded under.
class EditorSettings {
  public:
    static constexpr int kRecentFiles = 8;

    // The most recent first; files that are gone are left out.
    QStringList RecentFiles() const;
    // Puts the file first (once) and forgets the oldest beyond kRecentFiles.
    void AddRecentFile(const QString& file);
    void ClearRecentFiles();

    QByteArray Geometry() const;
    QByteArray WindowState() const;
    void SetGeometry(const QByteArray& geometry, const QByteArray& state);

    // The SQLite file of the host by default, or a postgresql:// URL.
    QString DatabaseUrl() const;
    // An empty URL goes back to the default.
    void SetDatabaseUrl(const QString& url);

    // How the canvas draws a gap that something crosses: plain gaps unless set.
    host::GapStyle CanvasGapStyle() const;
    void SetCanvasGapStyle(host::GapStyle style);

    // Who the gaps recorded are by: the login name unless set.
    QString UserName() const;
    // An empty name goes back to the login name.
    void SetUserName(const QString& name);

  private:
    QSettings m_settings;
};

}  // namespace morvane::editor
