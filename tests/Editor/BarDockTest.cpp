#include <QApplication>
#include <QDockWidget>
#include <QTest>

#include "EditorFixture.h"
#include "Engine/Window.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/HostedGapBar.h"
#include "canvas/DrawingCanvas.h"

namespace morvane::editor::testing {
namespace {

const std::string kRealDrawing = MORVANE_DRAWINGS_DIR "/kicad_interf_u.json";

// Also run under a real X server, where the window manager lays the dock out.
class BarDock : public EditorFixture {
  protected:
    void SetUp() override {
        UseWindowForUser();
        m_window->resize(1100, 700);
        QTest::qWait(50);
        OpenCopy(kRealDrawing, "interf_u.json");
    }

    const engine::Window& View() { return *m_window->Drawing()->Session().Engine().Window(); }

    QWidget& Bar() { return *m_window->Drawing()->Session().Bar()->Control().Widget(); }

    // Lets the window lay out and paint what changed.
    void Settled() {
        QApplication::processEvents();
        QTest::qWait(50);
        m_window->Canvas().FinishPainting();
    }

    void Shoot(const char* name) {
        Settled();
        EXPECT_TRUE(m_window->grab().save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/") + name));
    }
};

TEST_F(BarDock, StartingTheCommandKeepsWhatTheViewShowed) {
    DrawingCanvas& canvas = m_window->Canvas();
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed in" : "fitted");
        if (zoomed) {
            canvas.ZoomAbout(QPointF(canvas.width() / 3.0, canvas.height() / 2.0), 3.0);
        }
        Shoot(zoomed ? "bar-dock-zoomed-before.png" : "bar-dock-fitted-before.png");
        const int height = canvas.height();
        const engine::Point topLeft = View().ModelAt(0, 0);
        const engine::Point bottomRight = View().ModelAt(canvas.width(), height);
        const engine::Point centre = View().Centre();
        const double zoom = View().UnitsPerPixel();

        Start();
        Shoot(zoomed ? "bar-dock-zoomed-after.png" : "bar-dock-fitted-after.png");
        ASSERT_TRUE(BarDocked());
        EXPECT_LT(canvas.height(), height);
        const QRectF shown(QPointF(-0.5, -0.5), QSizeF(canvas.size()) + QSizeF(1, 1));
        for (const engine::Point corner : {topLeft, bottomRight}) {
            EXPECT_TRUE(shown.contains(canvas.PixelOf(corner)))
                << canvas.PixelOf(corner).x() << ", " << canvas.PixelOf(corner).y();
        }
        // No farther out than the room taken needs.
        EXPECT_NEAR(View().UnitsPerPixel(), zoom * height / canvas.height(), zoom * 1e-9);

        QTest::keyClick(&canvas, Qt::Key_Escape);
        Settled();
        ASSERT_FALSE(BarDocked());
        EXPECT_EQ(canvas.height(), height);
        EXPECT_DOUBLE_EQ(View().Centre().x, centre.x);
        EXPECT_DOUBLE_EQ(View().Centre().y, centre.y);
        EXPECT_DOUBLE_EQ(View().UnitsPerPixel(), zoom);
    }
}

// A zoom while the bar is docked is what the user chose from then on: the room given back
// shows more of the drawing at that zoom rather than magnifying it.
TEST_F(BarDock, AZoomWhileDockedIsKeptAsTheBarGoes) {
    DrawingCanvas& canvas = m_window->Canvas();
    Start();
    Settled();
    canvas.Zoom(2.0);
    const double zoom = View().UnitsPerPixel();
    const engine::Point centre = View().Centre();
    QTest::keyClick(&canvas, Qt::Key_Escape);
    Settled();
    ASSERT_FALSE(BarDocked());
    EXPECT_DOUBLE_EQ(View().UnitsPerPixel(), zoom);
    EXPECT_DOUBLE_EQ(View().Centre().x, centre.x);
    EXPECT_DOUBLE_EQ(View().Centre().y, centre.y);
}

// The docked bar is its first row: nothing of the style row below it shows, not even its
// top edge, and the bar handed back has its style row again.
TEST_F(BarDock, ShowsTheBarsFirstRowAlone) {
    Start();
    Shoot("bar-dock.png");
    QWidget& bar = Bar();
    const int preferred = m_window->Drawing()->Session().Bar()->PreferredHeight();
    ASSERT_EQ(bar.height(), preferred);
    std::vector<QWidget*> below;
    int shown = 0;
    for (QWidget* control : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()) {
            ++shown;
            EXPECT_LT(control->geometry().bottom(), preferred)
                << control->objectName().toStdString();
        } else {
            below.push_back(control);
        }
    }
    EXPECT_EQ(shown, 4);
    ASSERT_EQ(below.size(), 2u);
    for (const char* name : {"Check1", "lblSize", "cboSize", "tbarButtons"}) {
        const auto* control = bar.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    // The bar's lowest rows, below its controls, are the bar's plain background.
    const QImage picture = bar.grab().toImage();
    const QColor background = picture.pixelColor(picture.width() - 1, picture.height() - 1);
    int other = 0;
    for (int y = picture.height() - 2; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            other += picture.pixelColor(x, y) != background;
        }
    }
    EXPECT_EQ(other, 0);

    QTest::keyClick(&m_window->Canvas(), Qt::Key_Escape);
    Settled();
    ASSERT_FALSE(BarDocked());
    for (QWidget* control : below) {
        EXPECT_TRUE(control->isVisibleTo(&bar)) << control->objectName().toStdString();
    }
}

}  // namespace
}  // namespace morvane::editor::testing
