#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DrawingObjects.h"
#include "platform/EngineApplication.h"
#include "platform/Gap.h"
#include "platform/Geometry.h"
#include "platform/HostServices.h"
#include "platform/IDynamicDisplay.h"
#include "platform/IGapBar.h"
#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane {

// The command's fields, shared by its collaborators. Object fields start empty,
// numbers at 0, Booleans at false, arrays with no elements.
struct GappingState {
    // Filled by activation, emptied by ExitCommand.
    platform::Ref<platform::Object> m_oApplication;
    platform::Ref<platform::IEngineApplication> m_oRadApp;
    platform::Ref<platform::IDocument> m_oDocument;
    platform::Ref<platform::ISheet> m_oSheet;
    platform::Ref<platform::IGeometryFactory> m_oGeomFactory;
    platform::Ref<platform::IDynamicDisplay> m_oDynDisplay;

    // The bound connector: filled by binding, emptied when it is let go.
    platform::Ref<platform::IConnector> m_oConnector;
    platform::Ref<platform::IDrawingObject> m_oGraphic;
    platform::Ref<platform::IConnectorGeometry> m_oGeometry;
    platform::Ref<platform::IGapStore> m_oGaps;

    // Scan results.
    std::int32_t m_lIntersectCount = 0;
    std::vector<platform::Ref<platform::Object>> m_aIntersectObjects;
    std::int32_t m_lOrphanCount = 0;
    std::vector<std::int32_t> m_aOrphanGaps;  // 1-based store indices

    // The gap under the pointer, or the manual gap in progress.
    double m_dGapX1 = 0.0;
    double m_dGapY1 = 0.0;
    double m_dManualX = 0.0;
    double m_dManualY = 0.0;
    double m_dGapX2 = 0.0;
    double m_dGapY2 = 0.0;
    std::int32_t m_lGapIndex = 0;  // 1-based

    platform::Gap CurrentGap() const { return {m_dGapX1, m_dGapY1, m_dGapX2, m_dGapY2}; }

    // Keeps what a hit test found as the current gap: its ends and index, or zeros.
    void HoldCurrentGap(const std::optional<platform::StoredGap>& found) {
        const platform::StoredGap held = found.value_or(platform::StoredGap{});
        m_dGapX1 = held.gap.x1;
        m_dGapY1 = held.gap.y1;
        m_dGapX2 = held.gap.x2;
        m_dGapY2 = held.gap.y2;
        m_lGapIndex = held.index;
    }

    // The manual gap's second end, at `point`: where it is clicked, or the pointer while the
    // preview follows it.
    void EndManualGapAt(const platform::Ref<platform::Object>& point) {
        m_dGapX2 = platform::late::X(point);
        m_dGapY2 = platform::late::Y(point);
    }

    // The six coordinates above back to 0, in the order they are listed.
    void ResetGapCoordinates() {
        m_dGapX1 = 0.0;
        m_dGapY1 = 0.0;
        m_dManualX = 0.0;
        m_dManualY = 0.0;
        m_dGapX2 = 0.0;
        m_dGapY2 = 0.0;
    }

    std::int32_t m_lDisplayStyle = 0;
    // The drawing's standard gap, from the crossing to each end; read at activation.
    double m_dStandardGap = platform::kStandardHalfGap;
    bool m_bManualGapStarted = false;
    bool m_bExiting = false;

    // x at 2i, y at 2i + 1.
    std::vector<double> m_aVertices;
    std::int32_t m_lVertexCount = 0;

    // Backing values of the ribbon-bar properties.
    std::string Caption;
    std::int32_t PreferredWidth = 0;
    std::int32_t PreferredHeight = 0;
    std::int32_t PreferredDockState = 0;

    // The bar on the command's ribbon; kept until the control is destroyed.
    platform::Ref<IGapBar> m_oGappingControl;
};

}  // namespace morvane
