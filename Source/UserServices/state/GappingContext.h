#pragma once

#include "platform/ControlSites.h"
#include "platform/HostServices.h"
#include "platform/Reference.h"
#include "state/GappingState.h"

namespace morvane {

// What every collaborator of the command is handed: the state record, the platform
// objects sited on the command, and error reporting.
struct GappingContext {
    GappingState& state;
    const GappingSite& site;

    platform::IErrorReporter& Reporter() const { return platform::Use(site.errorReporter); }
};

}  // namespace morvane
