#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane::host {

enum class FileFormat { Drawing, Dxf, Kicad, Qet, NotADrawing };

// What a file holds, told by its first bytes (`head`, or the whole text) and then by its
// extension, and for a file that holds no drawing what it seems to be instead ("a PNG
// image").
struct Sniffed {
    FileFormat format = FileFormat::NotADrawing;
    std::string seems;
};

Sniffed SniffFormat(std::string_view head, const std::filesystem::path& file);

// The message's end for a file that holds no drawing.
inline constexpr const char* kExpectedDrawing =
    "expected a morvane-drawing JSON file, or a DXF, KiCad schematic or QElectroTech project to "
    "convert";

// The format of the drawing in `file`, told by its first bytes, as every program reads it:
// a file of no format we read is refused in one ConvertError that names it, says what it
// seems to be and what was expected; one that cannot be read, likewise.
FileFormat DrawingFormatOf(const std::filesystem::path& file);

// The first bytes of `file`; a ConvertError names the file and the reason it cannot be read.
std::string ReadHead(const std::filesystem::path& file);
// The whole of `file`, likewise.
std::string ReadWhole(const std::filesystem::path& file);

}  // namespace morvane::host
