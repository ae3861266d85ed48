/*
 * Finds the engine geometry behind a host object, raising when there is none.
 */
#include "Engine/EngineGeometry.h"

#include "Engine/EngineError.h"
#include "platform/InterfaceCast.h"

namespace morvane::engine {

const EngineGeometry& GeometryOf(const platform::Ref<platform::Object>& object) {
    if (!object) {
        RaiseEngineError(EngineError::ObjectNotSet, "No geometry was given");
    }
    const auto* geometry = platform::InterfaceCast<const EngineGeometry>(object.get());
    if (geometry == nullptr) {
        RaiseEngineError(EngineError::TypeMismatch, "The object is not a geometry of this engine");
    }
    // Borrowed, not owned: the reference is good only while something holds the object.
    return *geometry;
}

}  // namespace morvane::engine
