/*
 * Reads and writes the editor's choices through one QSettings object, each under its own key.
 * Defaults are mostly not stored: an empty database URL or user name, or the plain gap style,
 * removes the key, and the getter works out the default on reading. Recent files are kept as
 * absolute paths, newest first.
 */
#include "settings/EditorSettings.h"

#include <QFileInfo>

#include "Host/records/DatabasePaths.h"

namespace morvane::editor {

namespace {

// These keys name what earlier runs stored; changing one makes the editor lose sight of the value
// saved under the old key.
const QString kRecent = QStringLiteral("files/recent");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kState = QStringLiteral("window/state");
const QString kDatabase = QStringLiteral("database/url");
const QString kUser = QStringLiteral("database/user");
const QString kGapStyle = QStringLiteral("canvas/gapStyle");
const QString kArc = QStringLiteral("arc");
const QString kSquare = QStringLiteral("square");

}  // namespace

// Missing files are skipped but stay stored, so a file on a drive that is away is listed again
// once it is back.
QStringList EditorSettings::RecentFiles() const {
    QStringList files;
    for (const QString& file : m_settings.value(kRecent).toStringList()) {
        if (QFileInfo::exists(file)) {
            files << file;
        }
    }
    return files;
}

void EditorSettings::AddRecentFile(const QString& file) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // Starts from the stored list, not from RecentFiles, so files missing at the moment keep their
    // places and count towards the limit. With eight stored, a new file makes nine and the last is
    // dropped; one already listed just moves to the front.
    QStringList files = m_settings.value(kRecent).toStringList();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentFiles) {
        files.removeLast();
    }
    m_settings.setValue(kRecent, files);
}

void EditorSettings::ClearRecentFiles() {
    m_settings.remove(kRecent);
}

QByteArray EditorSettings::Geometry() const {
    return m_settings.value(kGeometry).toByteArray();
}

QByteArray EditorSettings::WindowState() const {
    return m_settings.value(kState).toByteArray();
}

void EditorSettings::SetGeometry(const QByteArray& geometry, const QByteArray& state) {
    m_settings.setValue(kGeometry, geometry);
    m_settings.setValue(kState, state);
}

QString EditorSettings::DatabaseUrl() const {
    const QString url = m_settings.value(kDatabase).toString();
    // Worked out on each read, so an unset URL follows the host's default if that changes.
    return url.isEmpty() ? QString::fromStdString(host::DefaultDatabase()) : url;
}

void EditorSettings::SetDatabaseUrl(const QString& url) {
    if (url.trimmed().isEmpty()) {
        m_settings.remove(kDatabase);
    } else {
        m_settings.setValue(kDatabase, url.trimmed());
    }
}

host::GapStyle EditorSettings::CanvasGapStyle() const {
    const QString style = m_settings.value(kGapStyle).toString();
    // A missing or unknown word reads as the plain gap, which is why the setter can store that
    // style by removing the key.
    return style == kArc      ? host::GapStyle::Arc
           : style == kSquare ? host::GapStyle::Square
                              : host::GapStyle::Gap;
}

void EditorSettings::SetCanvasGapStyle(host::GapStyle style) {
    switch (style) {
        case host::GapStyle::Arc:
            m_settings.setValue(kGapStyle, kArc);
            return;
        case host::GapStyle::Square:
            m_settings.setValue(kGapStyle, kSquare);
            return;
        case host::GapStyle::Gap:
            break;
    }
    m_settings.remove(kGapStyle);
}

QString EditorSettings::UserName() const {
    const QString name = m_settings.value(kUser).toString();
    // The login name is looked up on reading, so it is not fixed in the settings.
    return name.isEmpty() ? QString::fromStdString(host::LoginName()) : name;
}

void EditorSettings::SetUserName(const QString& name) {
    if (name.trimmed().isEmpty()) {
        m_settings.remove(kUser);
    } else {
        m_settings.setValue(kUser, name.trimmed());
    }
}

}  // namespace morvane::editor
