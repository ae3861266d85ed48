#pragma once

#include <vector>

#include "platform/HostServices.h"

namespace morvane::batch {

// Records the connectors in the host's database as the command records the one it
// lets go (the document's record, BeginUpdate, Update with the connector's record,
// EndUpdate), here all of them in one transaction. Raises what the database raises.
void RecordConnectors(platform::IDatabaseServer& server,
                      const platform::Ref<platform::Object>& document,
                      const std::vector<platform::Ref<platform::Object>>& connectors);

}  // namespace morvane::batch
