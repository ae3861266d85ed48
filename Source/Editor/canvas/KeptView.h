#pragma once

#include <cstdint>
#include <optional>

#include "Engine/Point.h"

namespace morvane::engine {
class Window;
}

namespace morvane::editor {

// What the user chose to see stays in view as the canvas changes size: a dock that
// takes room from the canvas zooms the view out just enough, and the room given back
// returns the view the user chose. A view changed otherwise since the last resize
// (a zoom, a pan, a fit) is the one kept from then on.
class KeptView {
  public:
    void Resize(engine::Window& window, std::int32_t width, std::int32_t height);
    // Another drawing: nothing is kept yet.
    void Forget() { m_chosen.reset(); }

  private:
    struct View {
        engine::Point centre;
        double unitsPerPixel = 1.0;
        std::int32_t width = 1;
        std::int32_t height = 1;
    };

    std::optional<View> m_chosen;
    // The view the last resize set, to tell whether the user changed it since.
    std::optional<View> m_set;
};

}  // namespace morvane::editor
