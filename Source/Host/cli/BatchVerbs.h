#pragma once

#include <ostream>

#include "Host/cli/CommandLine.h"

// morvane-host's verbs that work on a whole drawing at once. Each answers the
// program's exit status: 0 done, 1 refused or not recorded.
namespace morvane::host {

int GapAllVerb(const GapAllArguments& arguments, std::ostream& out, std::ostream& diagnostics);
int TidyVerb(const TidyArguments& arguments, std::ostream& out, std::ostream& diagnostics);
int RefreshVerb(const RefreshArguments& arguments, std::ostream& out, std::ostream& diagnostics);
int FlipVerb(const FlipArguments& arguments, std::ostream& out, std::ostream& diagnostics);

}  // namespace morvane::host
