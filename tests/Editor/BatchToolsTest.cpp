/*
 * Drives Gap All Crossings, Remove Orphan Gaps and Flip Gap through the editor window, by its
 * actions and by mouse and key events on the canvas. After each step the tests compare the gaps in
 * the drawing (StoreGaps) with those in the database (RecordedGaps) and count the undo steps,
 * since one use of a tool must be one step that takes both along. Flip Gap has two stages: its
 * action waits for a click, and that click flips a gap or gives up.
 */
#include <QAction>
#include <QImage>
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
        // Any picture gives the same bitmap shape, so the image itself is compared, along with the
        // hot spot, which must be the top left pixel. A shape that is neither bitmap nor arrow
        // fails the test here as well as answering false.
        const QCursor cursor = m_window->Canvas().cursor();
        if (cursor.shape() != Qt::BitmapCursor) {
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

    const host::Gaps gapped = StoreGaps("W1");
    ASSERT_EQ(gapped.size(), 4u) << "W2, L1, W4 and W3 cross W1, the most horizontal";
    // Gaps are listed in order along W1, so the second is L1's, centred on x = 0.1 with 0.003
    // either side.
    ExpectGapAlongW1(gapped[1], 0.097, 0.103);
    EXPECT_EQ(RecordedGaps("W1"), gapped);
    // W4 is gapped by the same action, so the single step undone below has to clear more than one
    // connector.
    EXPECT_FALSE(StoreGaps("W4").empty());
    EXPECT_EQ(History().count(), 1);
    EXPECT_NE(Told().find("gaps placed"), std::string::npos) << Told();

    Undo();
    EXPECT_TRUE(StoreGaps("W1").empty());
    EXPECT_TRUE(RecordedGaps("W1").empty());
    EXPECT_TRUE(StoreGaps("W4").empty());
    Redo();
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_EQ(RecordedGaps("W1"), gapped);
}

TEST_F(BatchTools, RemoveOrphanGapsIsOneStepThatUndoes) {
    const auto file = m_folder / "orphans.json";
    // W2 crosses W1 at x = 0.5, inside the first gap; the second, around 0.2, holds nothing and is
    // the one to go.
    std::ofstream(file, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [
              {"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],
               "gaps": [[0.497, 0, 0.503, 0], [0.197, 0, 0.203, 0]]},
              {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]}]})";
    ASSERT_TRUE(Open(file));
    const host::Gaps both = StoreGaps("W1");
    m_window->Actions().removeOrphans->trigger();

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

    // Just off the crossing of W1 and W2, as a hand would click it.
    m_window->FlipGapAt({0.0502, 0.1001});
    EXPECT_EQ(StoreGaps("W1").size(), gapped.size() - 1);
    ASSERT_EQ(StoreGaps("W2").size(), 1u) << Told();
    EXPECT_EQ(RecordedGaps("W2"), StoreGaps("W2"));
    EXPECT_EQ(History().count(), 2);

    // Here W1's gap is at L1, a line. The refusal is told in the status bar and adds no undo step,
    // so the count stays at two: Gap All and the first flip.
    m_window->FlipGapAt({0.1, 0.1001});
    EXPECT_NE(Told().find("L1, which cannot take a gap"), std::string::npos) << Told();
    EXPECT_EQ(History().count(), 2);

    // One undo puts the gap back on W1 and takes it off W2, in the drawing and in the database.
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

    // The right click lands where the left click at the end of the test does, so only the button
    // decides between giving up and flipping.
    const std::vector<std::pair<const char*, std::function<void()>>> givingUp{
        {"right click", [&] { Click(2, 0.0502, 0.1001); }},
        {"Escape", [&] { QTest::keyClick(&m_window->Canvas(), Qt::Key_Escape); }}};
    for (const auto& [how, giveUp] : givingUp) {
        SCOPED_TRACE(how);
        // Each way of giving up starts the tool afresh, which also shows that the one before left
        // it ready to be used again.
        m_window->Actions().flipGap->trigger();
        EXPECT_TRUE(FlipCursorShown());
        EXPECT_NE(Told().find("Click the gap"), std::string::npos) << Told();
        giveUp();
        EXPECT_FALSE(FlipCursorShown());
        EXPECT_EQ(StoreGaps("W1"), gapped);
        EXPECT_EQ(History().count(), 1);
        // The request to click must go too, or it would ask for a click that no longer flips
        // anything.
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
    // Leaves the gap command running with W1 bound and one gap on it, at W2.
    BindW1();
    GapW1At(0.0502);
    ASSERT_EQ(StoreGaps("W1").size(), 1u);

    // The command's preview is drawn in red; it is not while Flip Gap waits for the click.
    const auto previewPixels = [this] {
        const QImage canvas = m_window->Canvas().grab().toImage();
        int red = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QColor c = canvas.pixelColor(x, y);
                // Adds one for each pixel that is strongly red and weak in green and blue.
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        }
        return red;
    };
    Move(0.0502, 0.1008);
    ASSERT_EQ(Prompt(), kHealPrompt);
    EXPECT_GT(previewPixels(), 4);
    m_window->Actions().flipGap->trigger();
    EXPECT_EQ(previewPixels(), 0);
    Move(0.0502, 0.1008);
    // The command was offering to heal W1 at this very place. Had it taken the click, W1 would
    // also have lost its gap, so the gap on W2 is what shows that Flip Gap got it.
    Click(1, 0.0502, 0.1008);
    EXPECT_TRUE(StoreGaps("W1").empty()) << Told();
    EXPECT_EQ(StoreGaps("W2").size(), 1u) << Told();
    ASSERT_TRUE(m_window->Drawing()->Session().CommandRunning());
    // The command goes on with W1, its gap gone.
    Move(0.0502, 0.1008);
    // The same place asked to heal before the flip; it now asks to gap, so the command has noticed
    // that W1 changed under it.
    EXPECT_EQ(Prompt(), kGapPrompt);
}

}  // namespace
}  // namespace morvane::editor::testing
