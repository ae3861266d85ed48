/*
 * Looks up the document's record once and updates it with each connector's record between one
 * BeginUpdate and one EndUpdate, so that they are recorded together.
 */
#include "Host/records/Recorder.h"

#include "platform/Reference.h"

namespace morvane::host {

using platform::As;
using platform::Ref;
using platform::Use;

void RecordConnectors(platform::IDatabaseServer& server, const Ref<platform::Object>& document,
                      const std::vector<Ref<platform::Object>>& connectors) {
    // With no connectors, the server is not asked for a lookup and no update is begun.
    if (connectors.empty()) {
        return;
    }
    const Ref<platform::IRecordLookup> lookup = server.RecordLookup();
    const Ref<platform::IDocumentRecord> record =
        As<platform::IDocumentRecord>(Use(lookup).Query(document));
    Use(record).BeginUpdate();
    for (const Ref<platform::Object>& connector : connectors) {
        std::int32_t written = 0;
        record->Update(As<platform::IConnectorRecord>(lookup->Query(connector)), written);
    }
    record->EndUpdate();
}

}  // namespace morvane::host
