#include <QAction>
#include <QImage>

#include "EditorFixture.h"
#include "Host/convert/KicadSchematic.h"
#include "Host/drawing/DrawingFile.h"
#include "canvas/DrawingCanvas.h"
#include "support/TempFolder.h"

namespace morvane::editor::testing {
namespace {

class CanvasAnnotations : public EditorFixture {
  protected:
    // Pixels of the canvas near `colour`.
    static int CountNear(const QImage& image, const QColor& colour) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                found += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                             std::abs(c.blue() - colour.blue()) <
                         60;
            }
        }
        return found;
    }
};

// A converted KiCad sheet shows its texts, bodies and frame under its wires, as the PDF does.
TEST_F(CanvasAnnotations, AConvertedSheetShowsItsTextsAndFrame) {
    const std::string source = MORVANE_DRAWINGS_DIR "/sources/muxdata.kicad_sch";
    const auto file = m_folder / "muxdata.json";
    host::SaveDrawing(host::ReadKicadSchematic(test::ReadFile(source), source), file);
    ASSERT_TRUE(Open(file));
    m_window->Actions().fit->trigger();
    m_window->Canvas().FinishPainting();

    const QImage fit = m_window->Canvas().grab().toImage();
    EXPECT_TRUE(fit.save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/editor-kicad-sheet.png")));
    // Pin numbers in KiCad's dark red, and the frame's and bodies' own.
    EXPECT_GT(CountNear(fit, QColor(0xa9, 0x00, 0x00)), 50);
    EXPECT_GT(CountNear(fit, QColor(0x84, 0x00, 0x00)), 200);

    // Closer, the texts are letters; far off, bars or nothing, and the wires still show.
    DrawingCanvas& canvas = m_window->Canvas();
    canvas.ZoomAbout(canvas.PixelOf({0.06, -0.05}), 4.0);
    canvas.FinishPainting();
    const QImage near = canvas.grab().toImage();
    EXPECT_TRUE(near.save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/editor-kicad-sheet-near.png")));
    EXPECT_GT(CountNear(near, QColor(0x00, 0x64, 0x64)), 100) << "pin names and values";
}

}  // namespace
}  // namespace morvane::editor::testing
