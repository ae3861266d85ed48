#pragma once

#include "platform/Controls.h"
#include "platform/HostServices.h"
#include "platform/Object.h"

namespace morvane {

// What the host hands a class factory to create Gapping: the engine controls sited on it
// and the host services it reports to.
struct GappingSite {
    platform::Ref<platform::ICommandControl> igCommand1;
    platform::Ref<platform::IMouseControl> igMouse1;
    platform::Ref<platform::IErrorReporter> errorReporter;
    platform::Ref<platform::IMessageBox> messageBox;
    platform::Ref<platform::IScreen> screen;
};

// What the host hands a class factory to create GapBar.
struct GapBarSite {
    platform::Ref<platform::IErrorReporter> errorReporter;
    platform::Ref<platform::IScreen> screen;
};

}  // namespace morvane
