#pragma once

#include <string>

namespace morvane::host {

// `text` as UTF-8: kept when it is UTF-8 already, else read as Windows-1252 (the code page
// of most DXF files before 2007), a byte that code page lacks as Latin-1.
std::string Utf8FromWindows1252(const std::string& text);

// `text` with its ASCII capitals made small, for names that files spell in any case
// (extensions, colour names); other bytes are kept.
std::string AsciiLower(std::string text);

}  // namespace morvane::host
