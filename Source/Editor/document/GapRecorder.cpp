/*
 * Writes one connector to the database by looking up its record and the document's, then updating
 * the second with the first.
 */
#include "document/GapRecorder.h"

#include "platform/Reference.h"

namespace morvane::editor {

void RecordConnector(host::DatabaseServer& server, const platform::Ref<platform::Object>& connector,
                     const platform::Ref<platform::Object>& document) {
    const auto lookup = server.RecordLookup();
    const auto connectorRecord = platform::As<platform::IConnectorRecord>(lookup->Query(connector));
    const auto documentRecord = platform::As<platform::IDocumentRecord>(lookup->Query(document));
    // The update has to lie between BeginUpdate and EndUpdate, which make it one transaction.
    platform::Use(documentRecord).BeginUpdate();
    std::int32_t written = 0;
    documentRecord->Update(connectorRecord, written);
    documentRecord->EndUpdate();
}

}  // namespace morvane::editor
