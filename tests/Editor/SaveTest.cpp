#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "EditorFixture.h"
#include "support/ForeignFields.h"

namespace morvane::editor::testing {
namespace {

using Save = EditorFixture;

// The drawing file's own "id", or empty.
std::string IdOf(const std::filesystem::path& file) {
    const auto json = nlohmann::json::parse(test::ReadFile(file));
    return json.value("id", "");
}

void BindW1AndGapAtL1(EditorFixture& f) {
    f.BindW1();
    f.GapW1At(0.1002);
}

TEST_F(Save, SavedGapsComeBackAndTheRecordsFollowAMovedFile) {
    const auto file = OpenCopy(kCrossings, "crossings.json");
    EXPECT_EQ(IdOf(file), "");
    BindW1AndGapAtL1(*this);
    ASSERT_TRUE(m_window->Drawing()->Modified());
    ASSERT_TRUE(m_window->Save());
    EXPECT_FALSE(m_window->Drawing()->Modified());
    const std::string id = IdOf(file);
    EXPECT_FALSE(id.empty());

    // A second gap, recorded when the command lets W1 go, is not saved.
    GapW1At(0.1202);
    Click(2, 0.15, 0.13);
    ASSERT_TRUE(m_window->CloseDrawing(false));

    const auto moved = m_folder / "elsewhere" / "renamed.json";
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::rename(file, moved);
    ASSERT_TRUE(Open(moved));
    const host::Gaps gaps = StoreGaps("W1");
    ASSERT_EQ(gaps.size(), 2u);
    ExpectGapAlongW1(gaps[0], 0.097, 0.103);
    ExpectGapAlongW1(gaps[1], 0.117, 0.123);

    // Saved again, where it is now: the same identity.
    ASSERT_TRUE(m_window->Save());
    EXPECT_EQ(IdOf(moved), id);
    ASSERT_TRUE(m_window->CloseDrawing(false));
    ASSERT_TRUE(Open(moved));
    EXPECT_EQ(StoreGaps("W1").size(), 2u);
}

TEST_F(Save, FieldsTheEditorDoesNotKnowAreKept) {
    const auto file = m_folder / "foreign.json";
    std::ofstream(file, std::ios::binary) << test::WithForeignFields(test::ReadFile(kCrossings));
    ASSERT_TRUE(Open(file));
    BindW1AndGapAtL1(*this);
    ASSERT_TRUE(m_window->Save());

    const std::string saved = test::ReadFile(file);
    test::ExpectForeignFieldsKept(saved);
    EXPECT_EQ(nlohmann::json::parse(saved)["objects"][0]["gaps"].size(), 1u);
}

TEST_F(Save, SavedAsAnotherFileItIsAnotherDrawing) {
    const auto file = OpenCopy(kCrossings, "crossings.json");
    BindW1AndGapAtL1(*this);
    ASSERT_TRUE(m_window->Save());
    const auto copy = m_folder / "copy.json";
    ASSERT_TRUE(m_window->Drawing() != nullptr);
    m_window->Drawing()->Save(copy);
    EXPECT_NE(IdOf(copy), IdOf(file));
    // A gap removed in the copy and recorded stays in the original.
    GapW1At(0.1002);
    Click(2, 0.15, 0.13);
    ASSERT_TRUE(m_window->CloseDrawing(false));
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(StoreGaps("W1").size(), 1u);
}

TEST_F(Save, AFailedSaveLeavesTheOldFileAsItWas) {
    std::filesystem::create_directories(m_folder / "locked");
    const auto file = OpenCopy(kCrossings, "locked/crossings.json");
    const std::string before = test::ReadFile(file);
    BindW1AndGapAtL1(*this);
    ::chmod((m_folder / "locked").c_str(), 0555);
    // Permissions do not hold root back; a folder where the new file would be written
    // does.
    if (::geteuid() == 0) {
        ::chmod((m_folder / "locked").c_str(), 0755);
        std::filesystem::create_directories(m_folder / "locked" / "crossings.json.partial");
        ::chmod((m_folder / "locked").c_str(), 0555);
    }

    EXPECT_FALSE(m_window->Save());

    ::chmod((m_folder / "locked").c_str(), 0755);
    EXPECT_EQ(test::ReadFile(file), before);
    EXPECT_TRUE(m_window->Drawing()->Modified());
    EXPECT_EQ(IdOf(file), "");
}

// Answers the next question the window asks with the button of that role.
void AnswerNextQuestion(QMessageBox::StandardButton answer) {
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(answer)->click();
    });
}

TEST_F(Save, ClosingWithUnsavedChangesAsksAndDiscardingLeavesTheDatabaseToo) {
    UseWindowForUser();
    const auto file = OpenCopy(kCrossings, "crossings.json");
    BindW1AndGapAtL1(*this);
    EXPECT_TRUE(m_window->isWindowModified());
    EXPECT_EQ(m_window->windowTitle(), "crossings.json[*] - Morvane");

    AnswerNextQuestion(QMessageBox::Cancel);
    EXPECT_FALSE(m_window->CloseDrawing());
    ASSERT_NE(m_window->Drawing(), nullptr);

    // Let go and recorded, then discarded: neither file nor database keeps the gap.
    Click(2, 0.15, 0.13);
    ASSERT_EQ(RecordedGaps("W1").size(), 1u);
    AnswerNextQuestion(QMessageBox::Discard);
    EXPECT_TRUE(m_window->CloseDrawing());
    ASSERT_TRUE(Open(file));
    EXPECT_TRUE(StoreGaps("W1").empty());
    EXPECT_TRUE(RecordedGaps("W1").empty());
}

}  // namespace
}  // namespace morvane::editor::testing
