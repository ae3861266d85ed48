#pragma once

#include "library/loader/ControlRef.h"
#include "platform/Object.h"

namespace morvane::loader {

// The connector a Gapping made by a loaded server is bound to, asked through the
// host-only extension MvGappingBinding (ComServer.h); empty when it is bound to none.
// Raises ServerError when the control has no such extension.
platform::Ref<platform::Object> BoundConnector(const ControlRef& gapping);

}  // namespace morvane::loader
