#pragma once

#include <ostream>
#include <string_view>

#include "Host/records/DatabaseServer.h"

namespace morvane::host {

// Lists on `diagnostics`, each line opened by `program`, every connector the database does not
// hold and why; true when that is none.
bool ListNotRecorded(const DatabaseServer& server, std::ostream& diagnostics,
                     std::string_view program);

}  // namespace morvane::host
