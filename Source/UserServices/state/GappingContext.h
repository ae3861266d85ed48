#pragma once

#include "platform/HostServices.h"
#include "platform/Reference.h"
#include "resources/ImageList.h"
#include "state/GappingSite.h"
#include "state/GappingState.h"

namespace morvane {

class Gapping;

// What each collaborator of the command is handed: the state record, the
// platform objects, error reporting, and the control for calls into another concern.
struct GappingContext {
    GappingState& state;
    const GappingSite& site;
    Gapping& control;
    const ImageList& imlEnabledButtons;

    platform::IErrorReporter& Reporter() const { return platform::Use(site.errorReporter); }
};

}  // namespace morvane
