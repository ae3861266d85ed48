#pragma once

#include "platform/Controls.h"
#include "platform/HostServices.h"
#include "platform/Object.h"

namespace morvane {

// What the command is given when it is created: the engine controls sited on it
// and the host services it reports to.
struct GappingSite {
    platform::Ref<platform::ICommandControl> igCommand1;
    platform::Ref<platform::IMouseControl> igMouse1;
    platform::Ref<platform::IErrorReporter> errorReporter;
    platform::Ref<platform::IMessageBox> messageBox;
    platform::Ref<platform::IScreen> screen;
};

}  // namespace morvane
