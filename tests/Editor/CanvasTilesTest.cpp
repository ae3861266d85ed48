/*
 * Checks that the tiles from which the canvas is put together show what painting the whole view at
 * once shows. Each comparison opens a drawing, brings the canvas into some state and calls
 * TiledAgainstDirect. Where FinishPainting stands decides what is tested: called after a change,
 * it lets the tiles be painted afresh; called only before it, it makes the change itself bring the
 * finished tiles up to date.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <fstream>
#include <functional>

#include "CanvasPictures.h"
#include "EditorFixture.h"
#include "canvas/DrawingCanvas.h"

namespace morvane::editor::testing {
namespace {

using CanvasTiles = EditorFixture;

// Twelve connectors across and twelve up, 144 crossings 0.01 apart.
void WriteMesh(const std::filesystem::path& file) {
    // The stream closes when the function returns, so the caller can open the file straight away.
    std::ofstream out(file);
    out << R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [)";
    for (int i = 0; i < 12; ++i) {
        // The lines run from 0.005 to 0.115, inside the span from 0 to 0.12, so each one crosses
        // all twelve of the other direction.
        const double at = 0.005 + 0.01 * i;
        // Only the first H object goes without a comma before it; the V object always follows an H
        // and brings its own.
        out << (i == 0 ? "" : ",") << R"({"id": "H)" << i << R"(", "kind": "connector", )"
            << R"("points": [[0, )" << at << "], [0.12, " << at << "]]},"
            << R"({"id": "V)" << i << R"(", "kind": "connector", "points": [[)" << at << ", 0], ["
            << at << ", 0.12]]}";
    }
    out << "]}";
}

void Pan(DrawingCanvas& canvas, QPoint from, QPoint by) {
    QTest::mousePress(&canvas, Qt::MiddleButton, Qt::NoModifier, from);
    // The move is built by hand so that it reports the middle button as held, which makes it a
    // drag. Its own button is NoButton, as Qt has it for moves.
    QMouseEvent move(QEvent::MouseMove, from + by, canvas.mapToGlobal(from + by), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
    QTest::mouseRelease(&canvas, Qt::MiddleButton, Qt::NoModifier, from + by);
}

// A state of the canvas to compare. The name also serves for the drawing's copy and for the saved
// pictures.
struct View {
    const char* name;
    std::function<void(DrawingCanvas&)> make;
};

TEST_F(CanvasTiles, TheTilesShowWhatTheWholeViewPaintedAtOnceShows) {
    const View views[] = {
        {"fit", [](DrawingCanvas&) {}},
        {"zoomed in",
         [](DrawingCanvas& canvas) {
             canvas.ZoomAbout(canvas.PixelOf({0.1, 0.1}), 4);
         }},
        {"zoomed in far",
         [](DrawingCanvas& canvas) {
             canvas.ZoomAbout(canvas.PixelOf({0.0503, 0.1}), 60);
         }},
        // A standard gap narrower than two pixels: hairlines without antialiasing.
        {"zoomed out to hairlines", [](DrawingCanvas& canvas) { canvas.Zoom(1.0 / 20); }},
        {"zoomed and panned",
         [](DrawingCanvas& canvas) {
             canvas.ZoomAbout(canvas.PixelOf({0.1, 0.1}), 3);
             // The tiles are finished before the pan, so it starts from a painted view and has to
             // bring in what was outside.
             canvas.FinishPainting();
             Pan(canvas, {500, 400}, {137, -83});
         }},
        {"hovered",
         [this](DrawingCanvas&) {
             // Uses the fixture instead of the canvas passed in: W1 is bound and the pointer rests
             // near its crossing with W2, so both pictures are taken with the pointer over the
             // drawing.
             BindW1();
             Move(0.0502, 0.1008);
         }},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        OpenCopy(kCrossings, std::string(view.name) + ".json");
        DrawingCanvas& canvas = m_window->Canvas();
        view.make(canvas);
        canvas.FinishPainting();
        EXPECT_LE(TiledAgainstDirect(canvas, view.name), 1);
        ASSERT_TRUE(m_window->CloseDrawing(false));
    }
}

// Two connectors crossing among texts, shapes filled and not, a junction and a
// no-connect, on a sheet with its frame and title block.
constexpr const char* kAnnotated = R"({"format": "morvane-drawing", "version": 1, "units": "m",
 "objects": [
  {"id": "W1", "kind": "connector", "points": [[0.02, 0.1], [0.18, 0.1]]},
  {"id": "W2", "kind": "connector", "points": [[0.05, 0.02], [0.05, 0.18]]}],
 "annotations": [
  {"kind": "text", "text": "Pump P1\nsupply", "at": [0.06, 0.12], "height": 0.006},
  {"kind": "text", "text": "R12", "at": [0.12, 0.06], "height": 0.004, "angle": 1.5708,
   "align": "centre"},
  {"kind": "circle", "centre": [0.14, 0.14], "radius": 0.012, "fill": "background"},
  {"kind": "arc", "centre": [0.09, 0.05], "radius": 0.01, "start": 0, "end": 3.1},
  {"kind": "polygon", "points": [[0.15, 0.03], [0.18, 0.03], [0.165, 0.06]],
   "fill": "outline", "fillColour": "#88cc88"},
  {"kind": "junction", "at": [0.05, 0.1]},
  {"kind": "no-connect", "at": [0.18, 0.1]}],
 "sheet": {"paper": "User", "corner": [0, 0], "size": [0.2, 0.2], "title": "Tiles"}})";

// The export's painter places a point by its own arithmetic, in which a tile's origin
// moves the last bit; where a line lies on a pixel's edge that is a few levels.
constexpr int kAnnotationLevels = 4;

TEST_F(CanvasTiles, TheTilesHoldTheAnnotationsAndTheSheet) {
    const auto file = m_folder / "annotated.json";
    std::ofstream(file) << kAnnotated;
    ASSERT_TRUE(Open(file));
    // Without annotations the two pictures could agree and prove nothing about them.
    ASSERT_FALSE(m_window->Drawing()->Session().Engine().Annotations().empty());
    DrawingCanvas& canvas = m_window->Canvas();
    canvas.FinishPainting();
    EXPECT_LE(TiledAgainstDirect(canvas, "annotated"), kAnnotationLevels);
    EXPECT_TRUE(
        canvas.grab().save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/canvas-annotated.png")));
    canvas.ZoomAbout(canvas.PixelOf({0.07, 0.11}), 4);
    canvas.FinishPainting();
    EXPECT_LE(TiledAgainstDirect(canvas, "annotated-zoomed"), kAnnotationLevels);
}

// A change to W1, run once the tiles are finished. What it leaves unpainted is what the comparison
// would find.
struct Change {
    const char* name;
    std::function<void()> make;
};

TEST_F(CanvasTiles, AChangeIsShownAtOnceInTheTilesItTouches) {
    const Change changes[] = {
        {"gap placed", [this] { GapW1At(0.0502); }},
        {"gap undone",
         [this] {
             GapW1At(0.0502);
             // The tiles are finished with the gap in them, so it is the undo that must close the
             // wire there again.
             m_window->Canvas().FinishPainting();
             Undo();
         }},
        {"gap redone",
         [this] {
             GapW1At(0.0502);
             Undo();
             // Here the finished tiles show W1 whole, and the redo must open it.
             m_window->Canvas().FinishPainting();
             Redo();
         }},
        {"healed",
         [this] {
             GapW1At(0.0502);
             // Two gaps are made, at 0.05 and 0.12, and finished into the tiles before the heal
             // has to take them out.
             GapW1At(0.1202);
             m_window->Canvas().FinishPainting();
             ClickHeal();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        OpenCopy(kCrossings, std::string(change.name) + ".json");
        DrawingCanvas& canvas = m_window->Canvas();
        canvas.ZoomAbout(canvas.PixelOf({0.08, 0.1}), 2);
        BindW1();
        canvas.FinishPainting();
        change.make();
        // No tile is painted afresh: what changed is in them already.
        EXPECT_LE(TiledAgainstDirect(canvas, change.name), 1);
        ASSERT_TRUE(m_window->CloseDrawing(false));
    }
}

TEST_F(CanvasTiles, AGapPlacedOpensTheConnectorOnTheCanvasAtOnce) {
    OpenCopy(kCrossings, "crossings.json");
    DrawingCanvas& canvas = m_window->Canvas();
    canvas.ZoomAbout(canvas.PixelOf({0.05, 0.1}), 2);
    BindW1();
    canvas.FinishPainting();
    // On W1 beside W2, within where the standard gap falls and outside its preview.
    const QPoint beside = canvas.PixelOf({0.0525, 0.1}).toPoint();
    // Grabs the canvas anew at each call, so it reads the pixel as it is at that moment.
    const auto shown = [&] { return canvas.grab().toImage().pixelColor(beside); };
    // The pointer waits away from W1, so that no preview covers the pixel. It returns to the same
    // place after the gap is made, which leaves the gap as the only difference between the two
    // readings.
    Move(0.07, 0.115);
    EXPECT_GT(shown().blue(), shown().red() + 60);
    GapW1At(0.0502);
    ASSERT_EQ(StoreGaps("W1").size(), 1u);
    Move(0.07, 0.115);
    EXPECT_EQ(shown(), QColor(Qt::white));
}

TEST_F(CanvasTiles, ManyChangesAtOnceArePaintedAfreshOnTheWorkers) {
    const auto mesh = m_folder / "mesh.json";
    WriteMesh(mesh);
    ASSERT_TRUE(Open(mesh));
    DrawingCanvas& canvas = m_window->Canvas();
    canvas.FinishPainting();
    m_window->Actions().gapAll->trigger();
    // Makes sure that the batch did something; otherwise the comparison below would look at an
    // unchanged mesh.
    ASSERT_FALSE(StoreGaps("H5").empty());
    // Unlike the single changes above, a batch of this size may be painted afresh, so the test
    // waits for it before comparing, and again after the undo.
    canvas.FinishPainting();
    EXPECT_LE(TiledAgainstDirect(canvas, "gap-all"), 1);
    Undo();
    canvas.FinishPainting();
    EXPECT_LE(TiledAgainstDirect(canvas, "gap-all-undone"), 1);
}

}  // namespace
}  // namespace morvane::editor::testing
