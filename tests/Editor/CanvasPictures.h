#pragma once

#include <string>

namespace morvane::editor {
class DrawingCanvas;
}

namespace morvane::editor::testing {

// The largest difference of a colour channel between the canvas as its tiles show it
// now and as the whole view painted at once; both pictures are saved beside the tests
// under `name` when they differ by more than a level.
int TiledAgainstDirect(DrawingCanvas& canvas, const std::string& name);

}  // namespace morvane::editor::testing
