/*
 * Moves the shared state from one connector to the next. The old connector's record is written and
 * its references are dropped; then the graphic, geometry, gap store and vertices of the new one
 * are taken, and the heal button and the crossing lists are brought in line with them. The sheet
 * must already be in the state, and so must the document for a record to be saved.
 */
#include "command/ConnectorBinding.h"

#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::As;
using platform::Attempt;
using platform::Ref;
using platform::Use;

ScanOutcome ConnectorBinding::InitializeMyConnectorObjects(const Ref<platform::Object>& objInput) {
    GappingState& s = m_context.state;
    ScanOutcome outcome = ScanOutcome::Listed;
    platform::Guard(m_context.Reporter(), "InitializeMyConnectorObjects", [&] {
        // Has to precede the assignments below, because UpdateObject saves whichever connector the
        // state holds at that moment.
        ClearExistingConnectorObjects();
        // The drawing's gap may have been changed since activation: a binding takes it.
        if (s.m_oDocument) {
            s.m_dStandardGap = s.m_oDocument->StandardGap();
        }
        s.m_oConnector = As<platform::IConnector>(objInput);
        s.m_oGraphic = Use(s.m_oConnector).Graphic();
        s.m_oGeometry = As<platform::IConnectorGeometry>(Use(s.m_oGraphic).Geometry());
        s.m_oGaps = As<platform::IGapStore>(s.m_oGraphic->Gaps());
        if (!s.m_oGaps) {
            // A graphic without a gap store gets a new one, attached to it, so later steps can
            // count and add gaps. m_oGaps keeps the store once the holder is released.
            Ref<platform::IStoreHolder> holder = As<platform::IStoreHolder>(
                Use(s.m_oSheet).CreateComponent(platform::kGapStoreClassId));
            s.m_oGaps = As<platform::IGapStore>(Use(holder).Store());
            Use(s.m_oGaps).Attach(s.m_oGraphic);
            holder.reset();
        }
        s.m_aVertices.assign(1, 0.0);
        std::vector<std::int32_t> vertexFlags;
        s.m_oConnector->GetVertices(s.m_lVertexCount, s.m_aVertices, vertexFlags);
        m_edits.SetHealButtonStatus();
        outcome = m_scan.CheckForIntersections();
    });
    return outcome;
}

void ConnectorBinding::ClearExistingConnectorObjects() {
    GappingState& s = m_context.state;
    // Saving comes before the resets, as it needs m_oConnector.
    Attempt([&] { UpdateObject(); });
    s.m_oConnector.reset();
    s.m_oGraphic.reset();
    s.m_oGeometry.reset();
    s.m_oGaps.reset();
    s.m_aIntersectObjects.clear();
    s.m_lIntersectCount = 0;
    s.ResetGapCoordinates();
    s.m_bManualGapStarted = false;
    // With m_oGaps already empty, this call turns the heal button off.
    Attempt([&] { m_edits.SetHealButtonStatus(); });
    Attempt([&] { Use(s.m_oDynDisplay).Clear(); });
    Attempt([&] { platform::late::Repaint(Use(s.m_oRadApp).ActiveWindow()); });
}

void ConnectorBinding::UpdateObject() {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "UpdateObject", [&] {
        // Nothing bound means nothing to save, as on the very first binding.
        if (!s.m_oConnector) {
            return;
        }
        Ref<platform::IDatabaseServer> server =
            As<platform::IDatabaseServer>(platform::late::DBServer(s.m_oApplication));
        Ref<platform::IConnectorRecord> connectorRecord =
            As<platform::IConnectorRecord>(Use(Use(server).RecordLookup()).Query(s.m_oConnector));
        Ref<platform::IDocumentRecord> documentRecord =
            As<platform::IDocumentRecord>(Use(server->RecordLookup()).Query(s.m_oDocument));
        Use(documentRecord).BeginUpdate();
        std::int32_t ignored = 0;
        documentRecord->Update(connectorRecord, ignored);
        documentRecord->EndUpdate();
        documentRecord.reset();
        connectorRecord.reset();
        server.reset();
    });
}

}  // namespace morvane
