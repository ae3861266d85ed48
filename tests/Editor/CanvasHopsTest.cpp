/*
 * Checks the hops drawn over gapped crossings, in the plain, arc and square styles. The first test
 * looks for ink at chosen model points, the second compares the tiles with a direct paint through
 * TiledAgainstDirect, and the third looks at whether the chosen style outlives the window. Styles
 * are chosen through the menu's actions, and painting has to be finished before a picture is taken
 * unless the test is about an immediate update.
 */
#include <QAction>
#include <QActionGroup>
#include <QImage>

#include "CanvasPictures.h"
#include "EditorFixture.h"
#include "canvas/DrawingCanvas.h"

namespace morvane::editor::testing {
namespace {

using CanvasHops = EditorFixture;

// Half the width of a gap in model units: the one on W1 at 0.05 runs from 0.047 to 0.053.
constexpr double kHalf = 0.003;

// Whether the canvas shows ink within a pixel of the model point.
bool InkNear(const QImage& picture, const DrawingCanvas& canvas, engine::Point at) {
    // The model point falls between pixels and is rounded, so its eight neighbours are searched
    // too.
    const QPoint pixel = canvas.PixelOf(at).toPoint();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = picture.pixelColor(pixel + QPoint(dx, dy));
            // Ink is a blue that stands clear of its red: red 100 with blue 180 counts, while
            // white fails the first test and a grey the second.
            if (c.red() < 160 && c.blue() > c.red() + 40) {
                return true;
            }
        }
    }
    return false;
}

// Goes through the menu's action, as a user would. If no action carries the style, nothing
// happens, which is why the first test checks the canvas's style afterwards.
void Choose(EditorWindow& window, host::GapStyle style) {
    for (QAction* action : window.Actions().gapStyles->actions()) {
        if (action->data().toInt() == static_cast<int>(style)) {
            action->trigger();
        }
    }
}

// W1 is gapped where W2 crosses it at (0.05, 0.1): the arc rises over the crossing, the
// square's side stands at the gap's end; a plain gap leaves both white.
TEST_F(CanvasHops, TheCanvasDrawsTheHopsTheExportDraws) {
    OpenCopy(kCrossings, "crossings.json");
    m_window->Actions().gapAll->trigger();
    ASSERT_FALSE(StoreGaps("W1").empty());
    DrawingCanvas& canvas = m_window->Canvas();
    canvas.ZoomAbout(canvas.PixelOf({0.05, 0.1}), 8);
    // A point 45 degrees up the arc of radius 0.003, about (0.0479, 0.1021). The square's side is
    // at x = 0.047, so it does not pass through here.
    const engine::Point onArc{0.05 - kHalf * 0.7071, 0.1 + kHalf * 0.7071};
    // A point on the square's left side, at (0.047, 0.1018). It is about 0.0035 from the crossing
    // and so lies outside the arc.
    const engine::Point onSquare{0.05 - kHalf, 0.1 + kHalf * 0.6};
    const struct {
        host::GapStyle style;
        const char* name;
        bool arc;
        bool square;
    } cases[] = {
        {host::GapStyle::Gap, "plain", false, false},
        {host::GapStyle::Arc, "arc", true, false},
        {host::GapStyle::Square, "square", false, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Choose(*m_window, each.style);
        EXPECT_EQ(canvas.GapStyle(), each.style);
        canvas.FinishPainting();
        const QImage picture = canvas.grab().toImage();
        picture.save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/canvas-hops-%1.png")
                         .arg(QString::fromLatin1(each.name)));
        EXPECT_EQ(InkNear(picture, canvas, onArc), each.arc);
        EXPECT_EQ(InkNear(picture, canvas, onSquare), each.square);
    }
}

// The tiles hold the hops as the whole view painted at once does, also where a hop rises
// into a tile its connector does not reach, and as gaps change.
TEST_F(CanvasHops, TheTilesShowTheHopsAsTheDirectPaintDoes) {
    for (const host::GapStyle style : {host::GapStyle::Arc, host::GapStyle::Square}) {
        SCOPED_TRACE(style == host::GapStyle::Arc ? "arc" : "square");
        OpenCopy(kCrossings, style == host::GapStyle::Arc ? "arc.json" : "square.json");
        Choose(*m_window, style);
        DrawingCanvas& canvas = m_window->Canvas();
        m_window->Actions().gapAll->trigger();
        canvas.FinishPainting();
        EXPECT_LE(TiledAgainstDirect(canvas, "hops-fit"), 1);
        // The zoom is centred just above W1, within the height of the hop, so at this scale the
        // hop spreads over much of the view.
        canvas.ZoomAbout(canvas.PixelOf({0.0503, 0.1012}), 60);
        canvas.FinishPainting();
        EXPECT_LE(TiledAgainstDirect(canvas, "hops-zoomed-far"), 1);
        m_window->Actions().fit->trigger();
        canvas.ZoomAbout(canvas.PixelOf({0.1, 0.1}), 3);
        BindW1();
        canvas.FinishPainting();
        // W1 already has a gap here from the batch, so the first call takes it away and the second
        // puts it back. Neither is followed by FinishPainting: the tiles must be right at once.
        GapW1At(0.0502);
        EXPECT_LE(TiledAgainstDirect(canvas, "hops-ungapped"), 1);
        GapW1At(0.0502);
        EXPECT_LE(TiledAgainstDirect(canvas, "hops-gapped"), 1);
        ASSERT_TRUE(m_window->CloseDrawing(false));
    }
}

TEST_F(CanvasHops, TheChoiceIsKeptForTheNextWindow) {
    UseWindowForUser();
    EXPECT_EQ(m_window->Canvas().GapStyle(), host::GapStyle::Gap);
    Choose(*m_window, host::GapStyle::Square);
    UseWindowForUser();
    EXPECT_EQ(m_window->Canvas().GapStyle(), host::GapStyle::Square);
    // The loop alone would pass on an empty group; the count proves that one action is ticked.
    int ticked = 0;
    for (QAction* action : m_window->Actions().gapStyles->actions()) {
        ticked += action->isChecked();
        EXPECT_EQ(action->isChecked(), action->objectName() == "squareHops");
    }
    EXPECT_EQ(ticked, 1);
    // The plain gap is also the starting style, so this shows that going back to it is kept as
    // well.
    Choose(*m_window, host::GapStyle::Gap);
    UseWindowForUser();
    EXPECT_EQ(m_window->Canvas().GapStyle(), host::GapStyle::Gap);
}

}  // namespace
}  // namespace morvane::editor::testing
