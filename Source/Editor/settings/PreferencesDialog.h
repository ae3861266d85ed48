#pragma once

#include <QDialog>

class QLineEdit;

namespace morvane::editor {

class EditorSettings;

// The editor's preferences: where gaps are recorded, and under which name. Accepting
// writes them.
class PreferencesDialog final : public QDialog {
    Q_OBJECT

  public:
    PreferencesDialog(EditorSettings& settings, QWidget* parent = nullptr);

    void accept() override;

  private:
    EditorSettings& m_settings;
    QLineEdit* m_database;
    QLineEdit* m_user;
};

}  // namespace morvane::editor
