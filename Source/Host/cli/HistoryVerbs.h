#pragma once

#include <ostream>

#include "Host/cli/CommandLine.h"

// morvane-host's verbs on the history of a drawing's records. Each answers the program's
// exit status: 0 done, 2 refused, 3 not recorded (a conflict).
namespace morvane::host {

int HistoryVerb(const HistoryArguments& arguments, std::ostream& out);
int RestoreVerb(const RestoreArguments& arguments, std::ostream& out, std::ostream& diagnostics);
// Runs until the program is stopped.
[[noreturn]] void WatchVerb(const WatchArguments& arguments, std::ostream& out,
                            std::ostream& diagnostics);

}  // namespace morvane::host
