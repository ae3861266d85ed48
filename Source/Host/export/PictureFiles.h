#pragma once

#include <span>
#include <string>

#include "Engine/DynamicDisplay.h"
#include "Host/drawing/Drawing.h"
#include "Host/export/PictureOptions.h"

namespace morvane::host {

enum class PictureFormat { Svg, Pdf, Png };

// The drawing at 1:1 with a margin: an SVG at 96 pixels an inch, a PDF on the smallest
// ISO A sheet that holds it (A0 scaled down when none does), a PNG at the options' dpi.
// `file` may be "-", standard output; otherwise it appears whole or not at all. Raises
// std::runtime_error naming the file.
void WritePicture(const Drawing& drawing, const PictureOptions& options, PictureFormat format,
                  const std::string& file);

// The drawing as a session's window shows it, `unitsPerPixel` metres a pixel, with the
// display's items (its preview and cursor picture) on top.
void WriteSessionSvg(const Drawing& drawing, std::span<const engine::DisplayItem> display,
                     double unitsPerPixel, const std::string& file);

}  // namespace morvane::host
