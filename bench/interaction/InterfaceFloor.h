#pragma once

#include "platform/Geometry.h"
#include "platform/IDynamicDisplay.h"

namespace morvane::bench {

// Engine objects that do nothing, for the floor of a pointer move: what the calls the
// command makes per marker cost through the engine's interfaces alone. The factory
// hands out the one point it keeps, so that a marker costs its calls and the counting
// of its reference, and no more.
platform::Ref<platform::IGeometryFactory> IdleFactory();
platform::Ref<platform::IDynamicDisplay> IdleDisplay();

}  // namespace morvane::bench
