#pragma once

#include "platform/HostServices.h"
#include "platform/Object.h"
#include "state/GappingSite.h"

namespace morvane {

// What the host hands a class factory to create GapBar (Gapping takes a GappingSite).
struct GapBarSite {
    platform::Ref<platform::IErrorReporter> errorReporter;
    platform::Ref<platform::IScreen> screen;
};

}  // namespace morvane
