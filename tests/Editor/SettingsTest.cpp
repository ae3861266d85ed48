/*
 * Checks that what the user chooses outlives the object that stored it: the recent files, the
 * database URL and the Open Recent menu. Values are written through one EditorSettings, the
 * preferences dialog or the window, and mostly read back through a fresh EditorSettings, so they
 * must have reached the shared QSettings store.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "EditorFixture.h"
#include "Host/records/DatabasePaths.h"
#include "settings/EditorSettings.h"
#include "settings/PreferencesDialog.h"

namespace morvane::editor::testing {
namespace {

class Settings : public EditorFixture {
  protected:
    // The store outlasts a test, so it is emptied on both sides: nothing comes in from an earlier
    // run and nothing is left for the next.
    Settings() { QSettings().clear(); }
    ~Settings() override { QSettings().clear(); }

    QString Touch(const std::string& name) {
        const auto file = m_folder / name;
        test::WriteFile(file, "{}");
        return QString::fromStdString(file.string());
    }
};

TEST_F(Settings, RecentFilesComeMostRecentFirstOnceEachAndOnlyWhileTheyExist) {
    EditorSettings settings;
    QStringList files;
    // Two files more than the list holds, so the oldest must drop out.
    for (int i = 0; i < EditorSettings::kRecentFiles + 2; ++i) {
        files << Touch("d" + std::to_string(i) + ".json");
        settings.AddRecentFile(files.back());
    }
    // Adding a file again moves it to the front instead of listing it twice; the last one added in
    // the loop becomes second.
    settings.AddRecentFile(files[5]);
    const QStringList recent = EditorSettings().RecentFiles();
    ASSERT_EQ(recent.size(), EditorSettings::kRecentFiles);
    EXPECT_EQ(recent[0], files[5]);
    EXPECT_EQ(recent[1], files.back());
    EXPECT_EQ(recent.count(files[5]), 1);
    EXPECT_FALSE(recent.contains(files[0]));

    std::filesystem::remove(files.back().toStdString());
    EXPECT_FALSE(EditorSettings().RecentFiles().contains(files.back()));
}

TEST_F(Settings, TheDatabaseIsTheDefaultFileUntilThePreferencesNameAnother) {
    EXPECT_EQ(EditorSettings().DatabaseUrl().toStdString(), host::DefaultDatabase());
    EditorSettings settings;
    PreferencesDialog dialog(settings);
    auto* url = dialog.findChild<QLineEdit*>(QStringLiteral("databaseUrl"));
    ASSERT_NE(url, nullptr);
    // Typed keys go into the text already there, so the current URL is removed first.
    url->clear();
    QTest::keyClicks(url, QStringLiteral("postgresql://team@db/gaps"));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(EditorSettings().DatabaseUrl(), "postgresql://team@db/gaps");

    // A URL of nothing but spaces counts as none and brings the default back.
    EditorSettings().SetDatabaseUrl(QStringLiteral("  "));
    EXPECT_EQ(EditorSettings().DatabaseUrl().toStdString(), host::DefaultDatabase());
}

TEST_F(Settings, AUsersWindowListsWhatItOpenedUnderOpenRecent) {
    UseWindowForUser();
    const auto file = OpenCopy(kCrossings, "crossings.json");
    QMenu* recent = m_window->Actions().openRecent;
    // Emitted by hand, as the menu is never popped up here; its entries are read only afterwards.
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().first()->text().toStdString(), file.string());
    // Closed first, so the drawing found below can only come from the menu entry.
    ASSERT_TRUE(m_window->CloseDrawing(false));
    recent->actions().first()->trigger();
    ASSERT_NE(m_window->Drawing(), nullptr);
    EXPECT_EQ(m_window->Drawing()->File(), file);
}

}  // namespace
}  // namespace morvane::editor::testing
