#pragma once

#include <vector>

#include "platform/HostServices.h"

namespace morvane::host {

// Records the connectors in the host's database as the command records the one it lets go
// (the document's record, BeginUpdate, Update with each connector's record, EndUpdate), all
// of them in one transaction: what gap-all, tidy and flip changed, or what the editor's undo
// restored. Raises what the database raises.
void RecordConnectors(platform::IDatabaseServer& server,
                      const platform::Ref<platform::Object>& document,
                      const std::vector<platform::Ref<platform::Object>>& connectors);

}  // namespace morvane::host
