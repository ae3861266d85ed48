#pragma once

#include <cstdint>

#include "Engine/Point.h"
#include "platform/EngineApplication.h"
#include "platform/LateBound.h"

namespace morvane::engine {

// The active window: width x height pixels showing the model around a centre at a
// zoom of so many model units per pixel. Pixel (0, 0) is the top left corner; y
// grows downward on screen and upward in the model.
class Window final : public platform::IWindow, public platform::HasRepaint {
  public:
    // The zoom's range, in model units per pixel: a nanometre to a million kilometres for a
    // drawing in metres, where a drawing's coordinates lie within 1e9 of the origin.
    static constexpr double kFinestZoom = 1e-9;
    static constexpr double kCoarsestZoom = 1e9;

    // Refuses sizes below one pixel, a non-finite centre and a zoom outside its range.
    Window(std::int32_t width, std::int32_t height, double unitsPerPixel = 1.0, Point centre = {});

    void PixelToModel(std::int32_t px, std::int32_t py, double& x, double& y) override;
    void ModelToPixel(double x, double y, double& px, double& py) const;
    // The model point under a position between pixels, as a pointer may report it.
    Point ModelAt(double px, double py) const;
    void Repaint() override { ++m_repaints; }

    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    double UnitsPerPixel() const { return m_unitsPerPixel; }
    Point Centre() const { return m_centre; }
    std::int32_t RepaintCount() const { return m_repaints; }

    void SetView(Point centre, double unitsPerPixel);
    // A window resized on screen keeps its centre and zoom; sizes as the constructor.
    void Resize(std::int32_t width, std::int32_t height);
    // Shows the whole box, centred, with `marginPixels` free on every side, as near as the
    // zoom's range allows.
    void Fit(const Box& box, std::int32_t marginPixels = 0);
    // Magnifies `factor` times about the centre of the view (0.5 shows twice as much);
    // refused when that leaves the zoom's range.
    void Zoom(double factor);
    void Pan(double dx, double dy);

  private:
    std::int32_t m_width;
    std::int32_t m_height;
    double m_unitsPerPixel;
    Point m_centre;
    std::int32_t m_repaints = 0;
};

}  // namespace morvane::engine
