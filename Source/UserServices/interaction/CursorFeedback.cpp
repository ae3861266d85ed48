/*
 * Draws a picture beside the pointer at a distance fixed in pixels, by converting that distance to
 * model units for the active window. The picture goes to the dynamic display, so it lasts until
 * that display is next cleared.
 */
#include "interaction/CursorFeedback.h"

#include "platform/EngineApplication.h"
#include "platform/ErrorConvention.h"
#include "platform/Reference.h"

namespace morvane {

using platform::Ref;
using platform::Use;

namespace {

// The picture sits this many pixels from the pointer along both window axes.
constexpr std::int32_t kCursorOffsetPixels = 12;

}  // namespace

void CursorFeedback::ShowCursor(std::int32_t lngCursorID) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "ShowCursor", [&] {
        Ref<platform::IWindow> window =
            platform::As<platform::IWindow>(Use(s.m_oRadApp).ActiveWindow());
        double x0 = 0.0;
        double y0 = 0.0;
        double x12 = 0.0;
        double y12 = 0.0;
        Use(window).PixelToModel(0, 0, x0, y0);
        window->PixelToModel(kCursorOffsetPixels, kCursorOffsetPixels, x12, y12);
        // Subtracting two converted points leaves just the offset, free of the window's origin. At
        // 0.5 model units per pixel, 12 pixels give 6 units, so the distance on screen stays the
        // same at any zoom.
        const double dx = x12 - x0;
        const double dy = y12 - y0;
        window.reset();
        if (!s.m_oDynDisplay) {
            return;
        }
        platform::IMouseControl& mouse = Use(m_context.site.igMouse1);
        const double x = mouse.PointerX();
        const double y = mouse.PointerY();
        const Ref<platform::Picture> picture = m_pictures.Item(lngCursorID);
        s.m_oDynDisplay->AddPicture(x + dx, y + dy, picture, 1);
    });
}

}  // namespace morvane
