#pragma once

#include "Host/records/DatabaseServer.h"
#include "platform/Object.h"

namespace morvane::editor {

// Records one connector of the open drawing through the database server's record
// protocol, as the command does when it lets a connector go: the document's record
// updated with the connector's record in one transaction. Raises the server's
// automation error when the database refuses.
void RecordConnector(host::DatabaseServer& server, const platform::Ref<platform::Object>& connector,
                     const platform::Ref<platform::Object>& document);

}  // namespace morvane::editor
