/*
 * Opens one drawing in revision after revision and checks that gaps left off their crossings are
 * reported at once but moved only on request. Each test places W1's gaps with gap-all, rewrites
 * plan.json under the same drawing id and opens it again, so that the gaps of the first opening
 * meet changed crossings. The refresh is then started from the notice or from its action, and its
 * effect is read from the store, the status bar and the undo history.
 */
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>
#include <fstream>

#include "EditorFixture.h"

namespace morvane::editor::testing {
namespace {

// W1 runs along y = 0 and is crossed by W2 at x = 0.5 and W3 at x = 0.3; gap-all gives
// W1 both gaps.
constexpr const char* kW1 = R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]})";

class RefreshGaps : public EditorFixture {
  protected:
    // The drawing's revision, written over the one before: the same file and identity.
    std::filesystem::path Revision(double w2, double w3) {
        const auto file = m_folder / "plan.json";
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before the path is returned and opened.
        std::ofstream(file, std::ios::binary)
            << R"({"format": "morvane-drawing", "version": 1, "units": "m", "id": "plan",)"
            << R"( "objects": [)" << kW1 << R"(, {"id": "W2", "kind": "connector", "points": [[)"
            << w2 << ", -0.5], [" << w2 << R"(, 0.5]]}, {"id": "W3", "kind": "connector",)"
            << R"( "points": [[)" << w3 << ", -0.5], [" << w3 << ", 0.5]]}]}";
        return file;
    }

    QWidget* Notice() { return m_window->findChild<QWidget*>(QStringLiteral("offCrossings")); }
    std::string NoticeText() {
        return Notice()
            ->findChild<QLabel*>(QStringLiteral("offCrossingsText"))
            ->text()
            .toStdString();
    }
    // Asked relative to the window, because plain isVisible() is false for every child of a window
    // that is not itself on screen.
    bool NoticeShown() { return Notice()->isVisibleTo(m_window.get()); }
};

TEST_F(RefreshGaps, OpeningARevisedDrawingSaysHowManyGapsAreOffAndRefreshMovesThemInOneStep) {
    ASSERT_TRUE(Open(Revision(0.5, 0.3)));
    EXPECT_FALSE(NoticeShown());
    m_window->Actions().gapAll->trigger();
    const host::Gaps gapped = StoreGaps("W1");
    ASSERT_EQ(gapped.size(), 2u);

    // Both crossings moved 0.2 to the right.
    ASSERT_TRUE(Open(Revision(0.7, 0.5)));
    // W2's old gap at 0.5 now lies where W3 crosses, yet both gaps count as off: a gap belongs to
    // the crossing it was made for, not to whichever one is under it.
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), "2 gaps are no longer over their crossings:");
    auto* refresh = Notice()->findChild<QPushButton*>(QStringLiteral("refreshGapsNow"));
    EXPECT_EQ(refresh->text().toStdString(), "Refresh");
    // Nothing moves until asked.
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_EQ(RecordedGaps("W1"), gapped);

    refresh->click();
    EXPECT_FALSE(NoticeShown());
    const host::Gaps moved = StoreGaps("W1");
    ASSERT_EQ(moved.size(), 2u);
    // Both crossings moved by the same amount, so the gaps keep their order along W1 and can be
    // compared by index.
    for (std::size_t k = 0; k < moved.size(); ++k) {
        EXPECT_NEAR(moved[k].x1, gapped[k].x1 + 0.2, 1e-9) << k;
        EXPECT_NEAR(moved[k].x2, gapped[k].x2 + 0.2, 1e-9) << k;
    }
    EXPECT_EQ(RecordedGaps("W1"), moved);
    EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(),
              "0 gaps kept, 2 moved, 0 orphaned");
    // One step covers both gaps, and the gap-all of the earlier opening is not in this history.
    QUndoStack& history = m_window->Drawing()->History();
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(history.text(0).toStdString(), "refresh gaps");

    Undo();
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_EQ(RecordedGaps("W1"), gapped);
    Redo();
    EXPECT_EQ(RecordedGaps("W1"), moved);

    // Opened again, every gap is over its crossing.
    ASSERT_TRUE(Open(Revision(0.7, 0.5)));
    EXPECT_FALSE(NoticeShown()) << NoticeText();
}

TEST_F(RefreshGaps, OneGapOffIsToldInTheSingularAndToolsRefreshGapsListsTheOrphan) {
    ASSERT_TRUE(Open(Revision(0.5, 0.3)));
    m_window->Actions().gapAll->trigger();
    const host::Gaps gapped = StoreGaps("W1");

    // W3 runs clear of W1 now: its gap is an orphan, left where it is.
    const auto file = m_folder / "plan.json";
    // Written out here because Revision runs W3 across y = 0 whatever its arguments; this W3
    // starts at y = 0.2 and never reaches W1.
    std::ofstream(file, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "m", "id": "plan",)"
        << R"( "objects": [)" << kW1
        << R"(, {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]},)"
        << R"( {"id": "W3", "kind": "connector", "points": [[0.3, 0.2], [0.3, 0.5]]}]})";
    ASSERT_TRUE(Open(file));
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), "1 gap is no longer over its crossing:");

    m_window->Actions().refreshGaps->trigger();
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(),
              "1 gap kept, 0 moved, 1 orphaned: W1 \u00d7 W3");
    // W2's gap already fits and the orphan is only reported, so nothing changed and there is no
    // step to undo.
    EXPECT_EQ(m_window->Drawing()->History().count(), 0);
}

}  // namespace
}  // namespace morvane::editor::testing
