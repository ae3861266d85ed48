#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "Engine/DynamicDisplay.h"
#include "Host/Drawing.h"

namespace morvane::host {

// An SVG picture of the drawing, y up as in the model: every connector broken at its
// gaps, lines and other objects as they are, and on top the items of the dynamic
// display (the preview and the cursor picture). `unitsPerPixel` is the window's
// zoom: it sizes the picture, the strokes and the cursor picture's pixels.
std::string SvgText(const Drawing& drawing, std::span<const engine::DisplayItem> display,
                    double unitsPerPixel);

// "-" writes to standard output. Raises std::runtime_error naming the file when it
// cannot be written.
void WriteSvg(const std::filesystem::path& file, const Drawing& drawing,
              std::span<const engine::DisplayItem> display, double unitsPerPixel);

}  // namespace morvane::host
