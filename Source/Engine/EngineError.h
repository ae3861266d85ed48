#pragma once

#include <cmath>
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

[[noreturn]] void RaiseNotFinite(const char* what);

// Refuses a coordinate, size or distance that is not a finite number; `what` names it.
// Inline, as geometries are set by the thousand on a pointer move.
inline void RequireFinite(double value, const char* what) {
    if (!std::isfinite(value)) {
        RaiseNotFinite(what);
    }
}

}  // namespace morvane::engine
