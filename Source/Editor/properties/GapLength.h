#pragma once

#include <QString>
#include <optional>
#include <string>

namespace morvane::editor {

// A gap's half-width as the user typed it, in the drawing's units ("m", "mm" or "in"),
// for the field that edits it: "1.25" for 0.00125 m in millimetres.
QString NumberText(double metres, const std::string& units);
// A coordinate or a length shown in a text, in the drawing's units at their precision:
// "0.08" for 0.08000000000000002 m, and with the units "0.08 m".
QString CoordinateText(double metres, const std::string& units);
QString LengthText(double metres, const std::string& units);
// The number typed, in the drawing's units, as metres; none unless it is a positive
// finite number.
std::optional<double> ParseLength(const QString& typed, const std::string& units);

}  // namespace morvane::editor
