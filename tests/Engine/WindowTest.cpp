/*
 * Checks how a Window turns pixels into model coordinates and back, and how zooming, fitting and
 * resizing change its view. Each test builds its own window from a size in pixels, with a scale in
 * model units per pixel and a centre given or defaulted, and several read the view back from where
 * the corner pixel lands. Refused arguments must throw platform::AutomationError, and some tests
 * then check that the earlier state still holds.
 */
#include <gtest/gtest.h>

#include "Engine/Window.h"
#include "platform/AutomationError.h"
#include "platform/LateBound.h"

namespace morvane::engine {
namespace {

struct Mapping {
    double unitsPerPixel;
    Point centre;
};

class WindowMapping : public testing::TestWithParam<Mapping> {};

TEST_P(WindowMapping, PixelsToModelWithYUpAndBack) {
    const Mapping m = GetParam();
    Window window(800, 600, m.unitsPerPixel, m.centre);
    double x = 0.0;
    double y = 0.0;
    // Half of 800 by 600, so this pixel shows the centre at every scale.
    window.PixelToModel(400, 300, x, y);
    EXPECT_DOUBLE_EQ(x, m.centre.x);
    EXPECT_DOUBLE_EQ(y, m.centre.y);
    window.PixelToModel(0, 0, x, y);
    // With 0.25 units per pixel and centre (-10, 40) the corner lands at (-10 - 100, 40 + 75) =
    // (-110, 115).
    EXPECT_DOUBLE_EQ(x, m.centre.x - 400 * m.unitsPerPixel);
    EXPECT_DOUBLE_EQ(y, m.centre.y + 300 * m.unitsPerPixel);
    // Twelve pixels right and down: x grows, y shrinks.
    double x12 = 0.0;
    double y12 = 0.0;
    window.PixelToModel(12, 12, x12, y12);
    EXPECT_NEAR(x12 - x, 12 * m.unitsPerPixel, 1e-12);
    EXPECT_NEAR(y12 - y, -12 * m.unitsPerPixel, 1e-12);
    double px = 0.0;
    double py = 0.0;
    window.ModelToPixel(x12, y12, px, py);
    EXPECT_NEAR(px, 12.0, 1e-9);
    EXPECT_NEAR(py, 12.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(TwoZooms, WindowMapping,
                         testing::Values(Mapping{1e-3, {0.5, 0.25}}, Mapping{0.25, {-10, 40}}));

TEST(WindowView, ZoomMagnifiesAboutTheCentre) {
    Window window(100, 100, 0.01, {1, 2});
    double x = 0.0;
    double y = 0.0;
    window.PixelToModel(0, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    window.Zoom(2);
    EXPECT_DOUBLE_EQ(window.UnitsPerPixel(), 0.005);
    window.PixelToModel(0, 0, x, y);
    // Half the width is 50 pixels, now 0.005 units each, so the corner is 0.25 from the centre
    // instead of 0.5.
    EXPECT_DOUBLE_EQ(x, 0.75);
    EXPECT_DOUBLE_EQ(y, 2.25);
    window.Zoom(0.5);
    EXPECT_DOUBLE_EQ(window.UnitsPerPixel(), 0.01);
    EXPECT_EQ(window.Centre(), (Point{1, 2}));
}

TEST(WindowView, FitShowsTheWholeBox) {
    Window window(200, 100, 1.0);
    window.Fit(Box({0, 0}, {10, 10}), 10);
    double x = 0.0;
    double y = 0.0;
    // The height decides the scale: 100 pixels less 10 at top and bottom leave 80 for 10 units, or
    // 0.125 each. Row 10 is 40 pixels above the middle, so y is 5 + 40 * 0.125 = 10.
    window.PixelToModel(100, 10, x, y);
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 10.0);
}

TEST(WindowView, AResizedWindowKeepsItsCentreAndZoom) {
    Window window(200, 100, 0.5, {3, 4});
    window.Resize(401, 51);
    double x = 0.0;
    double y = 0.0;
    window.PixelToModel(0, 0, x, y);
    // Odd sizes put the centre between pixels, at (200.5, 25.5), so halving in integers would fail
    // here.
    EXPECT_DOUBLE_EQ(x, 3 - 200.5 * 0.5);
    EXPECT_DOUBLE_EQ(y, 4 + 25.5 * 0.5);
    // Between pixels the pointer lands between their model points.
    const Point half = window.ModelAt(0.5, 0.5);
    EXPECT_DOUBLE_EQ(half.x, x + 0.25);
    EXPECT_DOUBLE_EQ(half.y, y - 0.25);
    EXPECT_THROW(window.Resize(0, 10), platform::AutomationError);
    EXPECT_EQ(window.Width(), 401);
}

TEST(WindowView, RepaintIsCountedThroughTheLateBoundMember) {
    const auto window = std::make_shared<Window>(10, 10);
    platform::late::Repaint(window);
    platform::late::Repaint(window);
    EXPECT_EQ(window->RepaintCount(), 2);
}

TEST(WindowView, RefusesAZoomThatIsNotPositive) {
    EXPECT_THROW(Window(0, 10), platform::AutomationError);
    EXPECT_THROW(Window(10, 10, 0.0), platform::AutomationError);
    Window window(10, 10);
    EXPECT_THROW(window.Zoom(0.0), platform::AutomationError);
    EXPECT_THROW(window.Zoom(-2.0), platform::AutomationError);
    EXPECT_DOUBLE_EQ(window.UnitsPerPixel(), 1.0);
}

TEST(WindowView, KeepsItsZoomWithinItsRange) {
    Window window(10, 10, Window::kCoarsestZoom);
    // A factor of 0.5 would double the units per pixel, past the coarsest end.
    EXPECT_THROW(window.Zoom(0.5), platform::AutomationError);
    window.SetView({}, Window::kFinestZoom);
    EXPECT_THROW(window.Zoom(2.0), platform::AutomationError);
    EXPECT_DOUBLE_EQ(window.UnitsPerPixel(), Window::kFinestZoom);
    EXPECT_THROW(Window(10, 10, Window::kFinestZoom / 2), platform::AutomationError);
    // A box too small or too large for the range is shown at its end.
    window.Fit(Box({0, 0}, {1e-12, 1e-12}));
    EXPECT_DOUBLE_EQ(window.UnitsPerPixel(), Window::kFinestZoom);
    window.Fit(Box({0, 0}, {1e12, 1e12}));
    EXPECT_DOUBLE_EQ(window.UnitsPerPixel(), Window::kCoarsestZoom);
}

}  // namespace
}  // namespace morvane::engine
