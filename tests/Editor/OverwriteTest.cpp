#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "EditorFixture.h"

namespace morvane::editor::testing {
namespace {

using Overwrite = EditorFixture;

// Answers the windows that come up one after another as a user would: a file dialog gets
// `file` and is accepted, the question whether to replace a file is answered Yes, and the
// text of any other box is kept before the box is closed. Made before the action that
// opens them, stopped when it returns.
class Answers : public std::enable_shared_from_this<Answers> {
  public:
    static std::shared_ptr<Answers> Watch(const std::filesystem::path& file) {
        auto answers = std::make_shared<Answers>();
        answers->m_file = QString::fromStdString(file.string());
        answers->Next();
        return answers;
    }

    void Stop() { m_stopped = true; }
    const QStringList& Shown() const { return m_shown; }

  private:
    void Next() {
        QTimer::singleShot(10, [self = shared_from_this()] {
            if (self->m_stopped) {
                return;
            }
            // Scheduled first: answering a window may wait for the one it opens.
            self->Next();
            self->Answer();
        });
    }

    void Answer() {
        QWidget* up = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(up)) {
            // The dialog leaves the name field alone while it has the focus, which it gets
            // only once the window manager has shown it: take the focus away first.
            if (QWidget* focused = dialog->focusWidget()) {
                focused->clearFocus();
            }
            dialog->selectFile(m_file);
            // As the dialog's own button does: the file dialog checks the name first.
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(up)) {
            if (box->text().contains(QStringLiteral("already exists"))) {
                box->button(QMessageBox::Yes)->click();
            } else {
                m_shown.append(box->text());
                box->accept();
            }
        }
    }

    QString m_file;
    QStringList m_shown;
    bool m_stopped = false;
};

TEST_F(Overwrite, SaveAsOntoTheGapDatabaseIsRefusedInABoxAndAnotherNameIsSaved) {
    UseWindowForUser();
    const auto file = OpenCopy(kCrossings, "crossings.json");
    const std::string drawingBefore = test::ReadFile(file);
    const std::string databaseBefore = test::ReadFile(m_database);

    auto answers = Answers::Watch(m_database);
    EXPECT_FALSE(m_window->SaveAs());
    answers->Stop();

    ASSERT_EQ(answers->Shown().size(), 1);
    EXPECT_TRUE(answers->Shown()[0].contains("is the gap database"))
        << answers->Shown()[0].toStdString();
    EXPECT_EQ(test::ReadFile(m_database), databaseBefore);
    EXPECT_EQ(test::ReadFile(file), drawingBefore);
    EXPECT_EQ(m_window->Drawing()->File(), file);

    const auto copy = m_folder / "copy.json";
    answers = Answers::Watch(copy);
    EXPECT_TRUE(m_window->SaveAs());
    answers->Stop();
    EXPECT_TRUE(answers->Shown().empty());
    EXPECT_EQ(m_window->Drawing()->File(), copy);
    EXPECT_TRUE(std::filesystem::exists(copy));
}

TEST_F(Overwrite, ExportOntoTheOpenDrawingIsRefusedInABoxHoweverItIsNamed) {
    UseWindowForUser();
    const auto file = OpenCopy(kCrossings, "crossings.json");
    std::filesystem::create_hard_link(file, m_folder / "hard.svg");
    std::filesystem::create_symlink(file, m_folder / "link.dxf");
    const std::string before = test::ReadFile(file);

    for (const char* name : {"hard.svg", "link.dxf"}) {
        SCOPED_TRACE(name);
        auto answers = Answers::Watch({});
        EXPECT_FALSE(m_window->Export(QString::fromStdString((m_folder / name).string()),
                                      host::GapStyle::Gap));
        answers->Stop();
        ASSERT_EQ(answers->Shown().size(), 1);
        EXPECT_TRUE(answers->Shown()[0].contains("is the drawing"))
            << answers->Shown()[0].toStdString();
        EXPECT_EQ(test::ReadFile(file), before);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder / "link.dxf"));
}

// The source of an imported drawing is the user's own file in another program's format:
// neither saving the drawing nor exporting it may write over it.
TEST_F(Overwrite, NothingIsWrittenOverTheFileADrawingWasImportedFrom) {
    UseWindowForUser();
    struct Source {
        std::string original;
        const char* name;
    };
    for (const Source& source :
         {Source{MORVANE_DRAWINGS_DIR "/sources/interf_u.kicad_sch", "interf_u.kicad_sch"},
          Source{MORVANE_SOURCE_DIR "/tests/fuzz/seeds/dxf/entities-r12.dxf", "entities.dxf"}}) {
        SCOPED_TRACE(source.name);
        const auto file = m_folder / source.name;
        std::filesystem::copy_file(source.original, file,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string before = test::ReadFile(file);
        ASSERT_TRUE(m_window->Import(QString::fromStdString(file.string())));

        auto answers = Answers::Watch(file);
        EXPECT_FALSE(m_window->SaveAs());
        EXPECT_FALSE(m_window->Export(QString::fromStdString(file.string()), host::GapStyle::Gap));
        answers->Stop();
        ASSERT_EQ(answers->Shown().size(), 2);
        for (const QString& shown : answers->Shown()) {
            EXPECT_TRUE(shown.contains("is the imported file")) << shown.toStdString();
        }
        EXPECT_EQ(test::ReadFile(file), before);
        EXPECT_TRUE(m_window->Drawing()->NeverSaved());
        ASSERT_TRUE(m_window->CloseDrawing(false));
    }
}

}  // namespace
}  // namespace morvane::editor::testing
