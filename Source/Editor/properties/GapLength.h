#pragma once

#include <QString>
#include <optional>
#include <string>

namespace morvane::editor {

// A gap's half-width as the user reads it, in the drawing's units ("m", "mm" or "in"):
// "1.25" for 0.00125 m in millimetres, and with the units "1.25 mm".
QString NumberText(double metres, const std::string& units);
QString LengthText(double metres, const std::string& units);
// The number typed, in the drawing's units, as metres; none unless it is a positive
// finite number.
std::optional<double> ParseLength(const QString& typed, const std::string& units);

}  // namespace morvane::editor
