#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

// A drawing file that cannot be read or written. The message names the file and,
// where they apply, the object and the field.
class DrawingFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DrawingSink;

// How much of a drawing file is read at a time, and about how many bytes of its entries are
// parsed together.
constexpr std::size_t kDrawingWindowBytes = std::size_t{1} << 20;

// Reads and checks the whole file before answering, so a refused file changes nothing.
Drawing LoadDrawing(const std::filesystem::path& file);
// The same, the objects kept by `entries` (in metres) instead of the drawing answered. The
// file is let go as soon as it has been read.
Drawing LoadDrawing(const std::filesystem::path& file, DrawingSink& entries);
// The same for text already read; `file` names it in messages. It is read in windows of
// `windowBytes` as a file is, or as one document if 0: either way to the same drawing or
// the same refusal.
Drawing ParseDrawing(std::string_view text, const std::string& file,
                     std::size_t windowBytes = kDrawingWindowBytes);

// Writes beside the file first and then replaces it, so a failed save leaves the
// file as it was.
void SaveDrawing(const Drawing& drawing, const std::filesystem::path& file);

}  // namespace morvane::host
