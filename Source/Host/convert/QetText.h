#pragma once

#include <optional>
#include <string>

#include "Host/drawing/Annotation.h"

namespace morvane::host {

// The text of QElectroTech's rich text (the HTML of a free text), as plain lines; a text
// that is no HTML as it is.
std::string QetPlainText(const std::string& text);

// The point size of a Qt font description ("Sans Serif,9,-1,5,50,0,0,0,0,0"), or
// `fallback` when it gives none.
double QetPointSize(const std::string& font, double fallback);

// The family of a Qt font description; empty when it gives none.
std::string QetFontFamily(const std::string& font);

// A colour QElectroTech names in a part's style ("black", "lightgray", "HTMLBlueSteelBlue");
// none for "none" or a name it does not know.
std::optional<Colour> QetColour(const std::string& name);

// The value of one property of a part's style ("line-style:normal;filling:black").
std::string QetStyleValue(const std::string& style, const std::string& key);

}  // namespace morvane::host
