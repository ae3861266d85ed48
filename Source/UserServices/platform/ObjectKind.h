#pragma once

#include <cstdint>

namespace morvane::platform {

// What a drawing object is, as the drawing file, the engine's sheet and gap-all all know it;
// the command tells the kinds apart by their type codes (DrawingObjects.h).
enum class ObjectKind : std::uint8_t { Connector, Line, Other };

}  // namespace morvane::platform
