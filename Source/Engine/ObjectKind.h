/*
 * Sorts a sheet's objects into three kinds, stored in one byte.
 */
#pragma once

#include <cstdint>

namespace morvane::engine {

enum class ObjectKind : std::uint8_t { Connector, Line, Other };

}  // namespace morvane::engine
