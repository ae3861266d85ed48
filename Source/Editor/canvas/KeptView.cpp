#include "canvas/KeptView.h"

#include <algorithm>

#include "Engine/Window.h"

namespace morvane::editor {

void KeptView::Resize(engine::Window& window, std::int32_t width, std::int32_t height) {
    const bool changed = !m_set || window.Centre().x != m_set->centre.x ||
                         window.Centre().y != m_set->centre.y ||
                         window.UnitsPerPixel() != m_set->unitsPerPixel;
    if (!m_chosen || changed) {
        m_chosen = View{window.Centre(), window.UnitsPerPixel(), window.Width(), window.Height()};
    }
    const View& chosen = *m_chosen;
    // Never closer than the user chose, and out far enough for the chosen width and height.
    const double unitsPerPixel =
        std::min(engine::Window::kCoarsestZoom,
                 std::max({chosen.unitsPerPixel, chosen.unitsPerPixel * chosen.width / width,
                           chosen.unitsPerPixel * chosen.height / height}));
    window.Resize(width, height);
    window.SetView(chosen.centre, unitsPerPixel);
    m_set = View{chosen.centre, unitsPerPixel, width, height};
}

}  // namespace morvane::editor
