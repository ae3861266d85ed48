/*
 * Edits the database and the user name in fields filled from the settings. What is typed is kept
 * in the fields until accept() stores both; Cancel goes through reject() and changes neither.
 * Forgetting the recent files is the exception: it acts at once, and Cancel does not bring them
 * back.
 */
#include "settings/PreferencesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/EditorSettings.h"

namespace morvane::editor {

PreferencesDialog::PreferencesDialog(EditorSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_database(new QLineEdit(settings.DatabaseUrl())),
      m_user(new QLineEdit(settings.UserName())) {
    setWindowTitle(tr("Preferences"));
    m_database->setObjectName(QStringLiteral("databaseUrl"));
    m_database->setMinimumWidth(420);
    auto* form = new QFormLayout;
    form->addRow(tr("&Database:"), m_database);
    m_user->setObjectName(QStringLiteral("userName"));
    m_user->setToolTip(
        tr("The name your gaps are recorded under, which the history shows "
           "to everyone who shares the database. Empty: your login name."));
    form->addRow(tr("&User name:"), m_user);
    auto* hint =
        new QLabel(tr("An SQLite file, or a postgresql:// URL for a database that a team "
                      "shares. Empty: the default file. Used for the next drawing "
                      "opened."));
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // ResetRole emits neither accepted nor rejected, so a click clears the list and leaves the
    // dialog open.
    auto* clearRecent = buttons->addButton(tr("Forget &Recent Files"), QDialogButtonBox::ResetRole);
    connect(clearRecent, &QPushButton::clicked, this, [this] { m_settings.ClearRecentFiles(); });
    // accept() is virtual, so naming QDialog::accept here still runs the override below, which
    // stores the fields before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
}

void PreferencesDialog::accept() {
    m_settings.SetDatabaseUrl(m_database->text());
    m_settings.SetUserName(m_user->text());
    QDialog::accept();
}

}  // namespace morvane::editor
