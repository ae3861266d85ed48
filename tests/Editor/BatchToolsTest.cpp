/*
 * Drives the editor's batch tools through its real window: gapping all crossings, removing orphan
 * gaps and flipping a gap from one connector to the other. A test opens a drawing, triggers a menu
 * action or clicks, then compares four places that must agree: the gaps in the store, the gaps
 * recorded in the database, the undo stack and the status bar's message. Undo and redo have to
 * carry the store and the record together. The later tests also follow the pointer's shape and the
 * preview while Flip Gap waits for its click.
 */
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <fstream>

#include "EditorFixture.h"
#include "canvas/DrawingCanvas.h"
#include "canvas/FlipGapCursor.h"

namespace morvane::editor::testing {
namespace {

class BatchTools : public EditorFixture {
  protected:
    QUndoStack& History() { return m_window->Drawing()->History(); }
    std::string Told() const { return m_window->statusBar()->currentMessage().toStdString(); }
    // Whether the canvas shows Flip Gap's pointer; otherwise it shows the plain arrow.
    bool FlipCursorShown() {
        // A bitmap shape alone does not prove that it is Flip Gap's pointer, so the picture and
        // the hot spot are compared below.
        const QCursor cursor = m_window->Canvas().cursor();
        if (cursor.shape() != Qt::BitmapCursor) {
            // A shape that is neither a bitmap nor the arrow fails the test here, so it cannot
            // pass as "not shown".
            EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
            return false;
        }
        return cursor.pixmap().toImage() == FlipGapCursor().pixmap().toImage() &&
               cursor.hotSpot() == QPoint(0, 0);
    }
};

TEST_F(BatchTools, GapAllCrossingsIsOneStepThatIsRecordedUndoneAndRedone) {
    OpenCopy(kCrossings, "crossings.json");
    m_window->Actions().gapAll->trigger();

    // The gaps are kept as the store gave them, so that the comparisons after the redo are exact.
    // The size is asserted before gapped[1] is read. That gap is centred on L1's crossing at 0.1
    // and reaches 0.003 to each side.
    const host::Gaps gapped = StoreGaps("W1");
    ASSERT_EQ(gapped.size(), 4u) << "W2, L1, W4 and W3 cross W1, the most horizontal";
    ExpectGapAlongW1(gapped[1], 0.097, 0.103);
    EXPECT_EQ(RecordedGaps("W1"), gapped);
    EXPECT_FALSE(StoreGaps("W4").empty());
    // Gaps went onto several connectors, W1 and W4 among them, yet one step holds them all. The
    // single Undo below must therefore empty both.
    EXPECT_EQ(History().count(), 1);
    EXPECT_EQ(Told(), "8 crossings: 8 gaps cover 8 of them");

    Undo();
    EXPECT_TRUE(StoreGaps("W1").empty());
    EXPECT_TRUE(RecordedGaps("W1").empty());
    EXPECT_TRUE(StoreGaps("W4").empty());
    Redo();
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_EQ(RecordedGaps("W1"), gapped);
}

TEST_F(BatchTools, GapAllCrossingsSaysWhatItSkippedAndFixesItInOneClick) {
    // W1 bends at (0.5, 0); W2 crosses it 3 mm before the bend, W3 2.1 mm after: the
    // standard gap of W3's crossing would leave a stub across the bend.
    const auto file = m_folder / "bend.json";
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before Open reads it.
    std::ofstream(file, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [
              {"id": "W1", "kind": "connector", "points": [[0, 0], [0.5, 0], [1, 0.5]]},
              {"id": "W2", "kind": "connector", "points": [[0.497, -0.5], [0.497, 0.5]]},
              {"id": "W3", "kind": "connector", "points": [[0.5015, -0.5], [0.5015, 0.5]]}]})";
    ASSERT_TRUE(Open(file));
    m_window->Actions().gapAll->trigger();
    EXPECT_EQ(Told(), "2 crossings: 1 gap covers 1 of them");
    auto* bar = m_window->findChild<QWidget*>(QStringLiteral("skippedCrossings"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(m_window.get()));
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("skippedReason"))->text().toStdString(),
              "1 skipped: a gap would leave too short a piece of wire beside another");
    auto* list = bar->findChild<QComboBox*>(QStringLiteral("skippedList"));
    // One crossing was skipped but the list has two entries; the crossing is the one at index 1.
    // Its y follows from W1's second segment, which rises at 45 degrees from (0.5, 0): at x =
    // 0.5015 it is at 0.0015.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1).toStdString(), "W1 \u00d7 W3 at (0.5015, 0.0015)");

    // Choosing it zooms to it: the crossing in the middle of the canvas.
    const auto& window = *m_window->Drawing()->Session().Engine().Window();
    const double before = window.UnitsPerPixel();
    // The signal is raised by hand because QComboBox emits activated only for a user's choice, not
    // when code sets the index.
    list->activated(1);
    EXPECT_LT(window.UnitsPerPixel(), before / 10);

    auto* fit = bar->findChild<QPushButton*>(QStringLiteral("useFittingGap"));
    // Half of 0.00185 is 0.000925, which is less than the 0.0021 from the bend to W3's crossing,
    // so a gap of this size ends before it reaches the bend.
    EXPECT_EQ(fit->text().toStdString(), "Use a fitting gap (0.00185 m)");
    // The run is done again at that size, which becomes the drawing's own.
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_EQ(m_window->Drawing()->StandardGap(), 0.00185);
    EXPECT_EQ(StoreGaps("W1").size(), 2u);
    EXPECT_EQ(Told(), "2 crossings: 2 gaps cover 2 of them");
    EXPECT_FALSE(bar->isVisibleTo(m_window.get()));
    // The first run's step is not left below these two; if it were, the count would be 3.
    EXPECT_EQ(History().count(), 2) << "the size, then the gaps";
}

TEST_F(BatchTools, RemoveOrphanGapsIsOneStepThatUndoes) {
    const auto file = m_folder / "orphans.json";
    // The first gap is centred on 0.5, where W2 crosses W1. The second is centred on 0.2, where
    // nothing crosses, so it is the orphan.
    std::ofstream(file, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [
              {"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],
               "gaps": [[0.497, 0, 0.503, 0], [0.197, 0, 0.203, 0]]},
              {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]}]})";
    ASSERT_TRUE(Open(file));
    const host::Gaps both = StoreGaps("W1");
    m_window->Actions().removeOrphans->trigger();

    // The gap over the crossing must come through unchanged, in the store and in the record alike.
    EXPECT_EQ(StoreGaps("W1"), (host::Gaps{both[0]}));
    EXPECT_EQ(RecordedGaps("W1"), (host::Gaps{both[0]}));
    EXPECT_EQ(History().count(), 1);
    Undo();
    EXPECT_EQ(StoreGaps("W1"), both);
    EXPECT_EQ(RecordedGaps("W1"), both);
}

TEST_F(BatchTools, FlipGapMovesTheGapUnderThePointerAndRefusesALine) {
    OpenCopy(kCrossings, "crossings.json");
    m_window->Actions().gapAll->trigger();
    const host::Gaps gapped = StoreGaps("W1");

    // The point is a little off the crossing at (0.05, 0.1), as a click by hand would be. This
    // calls the flip directly; the pointer and the mouse are left to the next test.
    m_window->FlipGapAt({0.0502, 0.1001});
    EXPECT_EQ(Told(), "Moved the gap at (0.05, 0.1) from W1 to W2");
    EXPECT_EQ(StoreGaps("W1").size(), gapped.size() - 1);
    ASSERT_EQ(StoreGaps("W2").size(), 1u) << Told();
    EXPECT_EQ(RecordedGaps("W2"), StoreGaps("W2"));
    EXPECT_EQ(History().count(), 2);

    // Here the other side of the crossing is the line L1. The refusal must leave no step, so the
    // count stays at 2: the batch of gaps and the first flip.
    m_window->FlipGapAt({0.1, 0.1001});
    EXPECT_NE(Told().find("L1, which cannot take a gap"), std::string::npos) << Told();
    EXPECT_EQ(History().count(), 2);

    // One Undo takes back both halves of the flip: W1 has its gap again, and W2 has none in the
    // store or the record.
    Undo();
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_TRUE(StoreGaps("W2").empty());
    EXPECT_TRUE(RecordedGaps("W2").empty());
}

TEST_F(BatchTools, FlipGapShowsItsPointerUntilTheClickThatFlipsOrGivesUp) {
    OpenCopy(kCrossings, "crossings.json");
    m_window->Actions().gapAll->trigger();
    const host::Gaps gapped = StoreGaps("W1");
    ASSERT_FALSE(FlipCursorShown());

    // Both ways end the wait without a change. The right click lands on the very gap that the left
    // click further down flips, so the button alone makes the difference.
    const std::vector<std::pair<const char*, std::function<void()>>> givingUp{
        {"right click", [&] { Click(2, 0.0502, 0.1001); }},
        {"Escape", [&] { QTest::keyClick(&m_window->Canvas(), Qt::Key_Escape); }}};
    for (const auto& [how, giveUp] : givingUp) {
        SCOPED_TRACE(how);
        m_window->Actions().flipGap->trigger();
        EXPECT_TRUE(FlipCursorShown());
        EXPECT_NE(Told().find("Click the gap"), std::string::npos) << Told();
        giveUp();
        EXPECT_FALSE(FlipCursorShown());
        EXPECT_EQ(StoreGaps("W1"), gapped);
        // The one step is still that of gapping all crossings.
        EXPECT_EQ(History().count(), 1);
        EXPECT_EQ(Told(), "");
    }

    m_window->Actions().flipGap->trigger();
    // The pointer four times as large, for a person to look at.
    EXPECT_TRUE(m_window->Canvas().cursor().pixmap().scaled(128, 128).save(
        QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/flip-gap-cursor.png")));
    Click(1, 0.0502, 0.1001);
    EXPECT_FALSE(FlipCursorShown());
    EXPECT_EQ(StoreGaps("W1").size(), gapped.size() - 1);
    EXPECT_EQ(StoreGaps("W2").size(), 1u) << Told();
    EXPECT_EQ(History().count(), 2);
}

TEST_F(BatchTools, AClickForFlipGapIsNotTheRunningCommands) {
    OpenCopy(kCrossings, "crossings.json");
    BindW1();
    GapW1At(0.0502);
    ASSERT_EQ(StoreGaps("W1").size(), 1u);

    // The command's preview is drawn in red; it is not while Flip Gap waits for the click.
    const auto previewPixels = [this] {
        // Grabbing renders the widget again, so the count is of what the canvas would show now.
        const QImage canvas = m_window->Canvas().grab().toImage();
        int red = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QColor c = canvas.pixelColor(x, y);
                // The comparison adds 1 for a pixel that is strongly red and low in both green and
                // blue.
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        }
        return red;
    };
    Move(0.0502, 0.1008);
    ASSERT_EQ(Prompt(), kHealPrompt);
    EXPECT_GT(previewPixels(), 4);
    m_window->Actions().flipGap->trigger();
    // The preview must go as soon as the action is triggered, without waiting for the pointer to
    // move.
    EXPECT_EQ(previewPixels(), 0);
    Move(0.0502, 0.1008);
    Click(1, 0.0502, 0.1008);
    EXPECT_TRUE(StoreGaps("W1").empty()) << Told();
    EXPECT_EQ(StoreGaps("W2").size(), 1u) << Told();
    ASSERT_TRUE(m_window->Drawing()->Session().CommandRunning());
    // The command goes on with W1, its gap gone.
    Move(0.0502, 0.1008);
    // The pointer is where it was when the prompt offered to heal. The prompt now offers a gap,
    // which shows that the command has noticed the flip.
    EXPECT_EQ(Prompt(), kGapPrompt);
}

}  // namespace
}  // namespace morvane::editor::testing
