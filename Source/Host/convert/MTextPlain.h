#pragma once

#include <string>

namespace morvane::host {

// An MTEXT's text without its formatting codes (fonts, heights, colours, underlines,
// groups), its paragraph breaks (\P) as line breaks and its stacked fractions as a/b.
std::string MTextPlain(const std::string& text);

}  // namespace morvane::host
