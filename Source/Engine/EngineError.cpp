#include "Engine/EngineError.h"

#include <cmath>

#include "platform/AutomationError.h"

namespace morvane::engine {

void RaiseEngineError(EngineError number, const std::string& description) {
    throw platform::AutomationError(static_cast<std::int32_t>(number), kEngineSource, description);
}

void RequireFinite(double value, const char* what) {
    if (!std::isfinite(value)) {
        RaiseEngineError(EngineError::InvalidArgument,
                         std::string(what) + " is not a finite number");
    }
}

}  // namespace morvane::engine
