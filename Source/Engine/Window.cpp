/*
 * Converts between window pixels and model points, and changes the view, the centre and zoom that
 * both conversions read. The constructor, Fit, Zoom and Pan pass their result to SetView, which
 * checks the centre and zoom before it stores either, so a refused change leaves the old view in
 * force. Resize touches the pixel size alone.
 */
#include "Engine/Window.h"

#include <algorithm>

#include "Engine/EngineError.h"

namespace morvane::engine {

namespace {

void RequireZoom(double unitsPerPixel) {
    RequireFinite(unitsPerPixel, "The zoom");
    if (!(unitsPerPixel >= Window::kFinestZoom && unitsPerPixel <= Window::kCoarsestZoom)) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "The zoom must lie between 1e-9 and 1e9 model units per pixel");
    }
}

void RequireSize(std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "A window is at least one pixel wide and high");
    }
}

}  // namespace

Window::Window(std::int32_t width, std::int32_t height, double unitsPerPixel, Point centre)
    : m_width(width), m_height(height), m_unitsPerPixel(unitsPerPixel), m_centre(centre) {
    RequireSize(width, height);
    SetView(centre, unitsPerPixel);
}

void Window::Resize(std::int32_t width, std::int32_t height) {
    RequireSize(width, height);
    m_width = width;
    m_height = height;
}

Point Window::ModelAt(double px, double py) const {
    // Halving by 2.0 keeps the half pixel of an odd size. At 800 x 600, 0.5 units per pixel and
    // centre (0, 0), pixel (0, 0) gives (-200, 150).
    return {m_centre.x + (px - m_width / 2.0) * m_unitsPerPixel,
            m_centre.y - (py - m_height / 2.0) * m_unitsPerPixel};
}

void Window::PixelToModel(std::int32_t px, std::int32_t py, double& x, double& y) {
    const Point model = ModelAt(px, py);
    x = model.x;
    y = model.y;
}

void Window::ModelToPixel(double x, double y, double& px, double& py) const {
    // The inverse of ModelAt, left unrounded; a point out of view gives a position outside the
    // window. The divisor is at least kFinestZoom, since SetView lets nothing smaller in.
    px = m_width / 2.0 + (x - m_centre.x) / m_unitsPerPixel;
    py = m_height / 2.0 - (y - m_centre.y) / m_unitsPerPixel;
}

void Window::SetView(Point centre, double unitsPerPixel) {
    RequireFinite(centre.x, "The view centre's x");
    RequireFinite(centre.y, "The view centre's y");
    RequireZoom(unitsPerPixel);
    m_centre = centre;
    m_unitsPerPixel = unitsPerPixel;
}

void Window::Fit(const Box& box, std::int32_t marginPixels) {
    const double width = box.max_corner().x - box.min_corner().x;
    const double height = box.max_corner().y - box.min_corner().y;
    // Margins that use up the window still leave one pixel: 100 wide with a margin of 60 gives 1,
    // not -20.
    const double freeWidth = std::max(1, m_width - 2 * marginPixels);
    const double freeHeight = std::max(1, m_height - 2 * marginPixels);
    // The larger ratio wins so that both sides fit: a 200 x 50 box in 100 x 100 free pixels needs
    // max(2, 0.5) = 2.
    double unitsPerPixel = std::max(width / freeWidth, height / freeHeight);
    // A box of no extent (a single point) keeps the present zoom.
    if (!(unitsPerPixel > 0.0)) {
        unitsPerPixel = m_unitsPerPixel;
    }
    // Without the clamp, SetView would refuse a very small or very large box.
    unitsPerPixel = std::clamp(unitsPerPixel, kFinestZoom, kCoarsestZoom);
    SetView({(box.min_corner().x + box.max_corner().x) / 2.0,
             (box.min_corner().y + box.max_corner().y) / 2.0},
            unitsPerPixel);
}

void Window::Zoom(double factor) {
    RequireFinite(factor, "The zoom factor");
    if (!(factor > 0.0)) {
        RaiseEngineError(EngineError::InvalidArgument, "A zoom factor must be positive");
    }
    // A factor of 2 takes 1.0 unit per pixel to 0.5. Unlike Fit, this does not clamp.
    SetView(m_centre, m_unitsPerPixel / factor);
}

void Window::Pan(double dx, double dy) {
    RequireFinite(dx, "The pan's x");
    RequireFinite(dy, "The pan's y");
    // The shift is in model units, so a positive dy moves the centre up in the model and the
    // picture down on screen.
    SetView({m_centre.x + dx, m_centre.y + dy}, m_unitsPerPixel);
}

}  // namespace morvane::engine
