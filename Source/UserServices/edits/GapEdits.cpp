/*
 * Adds gaps to the bound connector's store and removes them, refreshing the heal button after each
 * change. Both ways of adding reduce their input to two end points and pass these to AddGap. The
 * store, the orphan list and the pending manual gap live in the shared GappingState. AddManualGap
 * needs the first point that an earlier click left there.
 */
#include "edits/GapEdits.h"

#include <optional>

#include "analysis/GapMath.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::Ref;
using platform::Use;

// Walks m_dStandardGap along the connector each way from the crossing, so the gap is twice that
// long. On a straight connector from left to right, a crossing at (10, 5) with a value of 2 gives
// the ends (8, 5) and (12, 5).
void GapEdits::AddStandardGap(const Ref<platform::Object>& crossingObject) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "AddStandardGap", [&] {
        Ref<platform::Object> geometry = platform::late::GetGeometry(crossingObject);
        const std::optional<platform::Point> crossing = m_geometry.GetIntersectionPoint(geometry);
        geometry.reset();
        // A crossing point that could not be computed gives no gap.
        if (crossing) {
            const auto [x, y] = *crossing;
            double ax = 0.0;
            double ay = 0.0;
            double bx = 0.0;
            double by = 0.0;
            const double half = s.m_dStandardGap;
            Use(s.m_oGeometry).PointAlong(x, y, half, platform::Along::TowardStart, ax, ay);
            s.m_oGeometry->PointAlong(x, y, half, platform::Along::TowardEnd, bx, by);
            if (s.m_oGraphic && s.m_oGaps) {
                s.m_oGaps->AddGap(ax, ay, bx, by);
            }
        }
        SetHealButtonStatus();
    });
}

void GapEdits::AddManualGap(const Ref<platform::Object>& secondPoint) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "AddManualGap", [&] {
        // The second end must be in the state before CurrentGap is read, since the angle comes
        // from both ends.
        s.EndManualGapAt(secondPoint);
        const double angle = m_geometry.PerpendicularAngle(s.CurrentGap());
        const Ref<platform::ILine> line1 = Use(s.m_oGeomFactory).CreateLine();
        const Ref<platform::ILine> line2 = s.m_oGeomFactory->CreateLine();
        // Each line runs across the gap from one clicked point. Where it meets the connector
        // becomes the stored end, so the clicked points themselves are not what AddGap receives.
        Use(line1).SetFromPoint(s.m_dManualX, s.m_dManualY, angle, kHalfGap);
        Use(line2).SetFromPoint(platform::late::X(secondPoint), platform::late::Y(secondPoint),
                                angle, kHalfGap);
        line1->CountIntersections(s.m_oGeometry);
        line2->CountIntersections(s.m_oGeometry);
        if (s.m_oGraphic) {
            const std::optional<platform::Point> first = m_geometry.GetIntersectionPoint(line1);
            const std::optional<platform::Point> second = m_geometry.GetIntersectionPoint(line2);
            // Ends that could not be computed give no gap.
            if (first && second && *first != *second && s.m_oGaps) {
                s.m_oGaps->AddGap(first->x, first->y, second->x, second->y);
            }
        }
        SetHealButtonStatus();
        // The pending gap is over even when none was added, so the next manual click starts a new
        // one.
        s.m_bManualGapStarted = false;
        s.ResetGapCoordinates();
    });
}

void GapEdits::RemoveSingleGap(std::int32_t index) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "RemoveSingleGap", [&] {
        if (s.m_oGaps) {
            s.m_oGaps->RemoveGap(index);
            ForgetRemovedGap(s.m_aOrphanGaps, index);
            // The count mirrors the list's size and must be set after the list has been adjusted.
            s.m_lOrphanCount = static_cast<std::int32_t>(s.m_aOrphanGaps.size());
        }
        SetHealButtonStatus();
    });
}

// Has no Guard of its own, so a failure in RemoveAll goes to the caller before the button is
// refreshed.
void GapEdits::HealAllGaps() {
    GappingState& s = m_context.state;
    if (s.m_oGaps) {
        s.m_oGaps->RemoveAll();
        s.m_aOrphanGaps.clear();
        s.m_lOrphanCount = 0;
    }
    SetHealButtonStatus();
}

// The button is enabled exactly when the store holds a gap; having no store counts as having none.
void GapEdits::SetHealButtonStatus() {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "SetHealButtonStatus", [&] {
        bool enable = false;
        if (s.m_oGaps) {
            enable = s.m_oGaps->Count() != 0;
        }
        if (s.m_oGappingControl) {
            s.m_oGappingControl->EnableHealButton(enable);
        }
    });
}

}  // namespace morvane
