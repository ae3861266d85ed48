/*
 * Throws every engine error as a platform::AutomationError, with the enumerator's value as its
 * number and kEngineSource as its source.
 */
#include "Engine/EngineError.h"

#include "platform/AutomationError.h"

namespace morvane::engine {

void RaiseEngineError(EngineError number, const std::string& description) {
    throw platform::AutomationError(static_cast<std::int32_t>(number), kEngineSource, description);
}

void RaiseNotFinite(const char* what) {
    RaiseEngineError(EngineError::InvalidArgument, std::string(what) + " is not a finite number");
}

}  // namespace morvane::engine
