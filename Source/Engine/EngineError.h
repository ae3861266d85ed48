#pragma once

#include <cstdint>
#include <string>

namespace morvane::engine {

// The source named by every error the engine raises.
inline constexpr const char* kEngineSource = "MorvaneEngine";

enum class EngineError : std::int32_t {
    InvalidArgument = 5,
    OutOfRange = 9,
    TypeMismatch = 13,
    ObjectNotSet = 91,
    CannotCreate = 429,
    NotSupported = 438,
};

// Raises a platform::AutomationError with the engine as its source.
[[noreturn]] void RaiseEngineError(EngineError number, const std::string& description);

// Refuses a coordinate, size or distance that is not a finite number; `what` names it.
void RequireFinite(double value, const char* what);

}  // namespace morvane::engine
