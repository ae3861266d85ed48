#include "edits/GapEdits.h"

#include "analysis/GapMath.h"
#include "command/Gapping.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::Ref;
using platform::Use;

void GapEdits::AddStandardGap(const Ref<platform::Object>& crossingObject) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "AddStandardGap", [&] {
        double x = 0.0;
        double y = 0.0;
        Ref<platform::Object> geometry = platform::late::GetGeometry(crossingObject);
        const bool computed = m_context.control.GetIntersectionPoint(geometry, x, y);
        geometry.reset();
        // A crossing point that could not be computed gives no gap.
        if (computed) {
            double ax = 0.0;
            double ay = 0.0;
            double bx = 0.0;
            double by = 0.0;
            Use(s.m_oGeometry).PointAlong(x, y, kHalfGap, platform::Along::TowardStart, ax, ay);
            s.m_oGeometry->PointAlong(x, y, kHalfGap, platform::Along::TowardEnd, bx, by);
            if (s.m_oGraphic && s.m_oGaps) {
                s.m_oGaps->AddGap(ax, ay, bx, by);
            }
        }
        m_context.control.SetHealButtonStatus();
    });
}

void GapEdits::AddManualGap(const Ref<platform::Object>& secondPoint) {
    GappingState& s = m_context.state;
    Gapping& control = m_context.control;
    platform::Guard(m_context.Reporter(), "AddManualGap", [&] {
        s.m_dGapX2 = platform::late::X(secondPoint);
        s.m_dGapY2 = platform::late::Y(secondPoint);
        const double angle = control.PerpendicularAngle();
        const Ref<platform::ILine> line1 = Use(s.m_oGeomFactory).CreateLine();
        const Ref<platform::ILine> line2 = s.m_oGeomFactory->CreateLine();
        Use(line1).SetFromPoint(s.m_dManualX, s.m_dManualY, angle, kHalfGap);
        Use(line2).SetFromPoint(platform::late::X(secondPoint), platform::late::Y(secondPoint),
                                angle, kHalfGap);
        line1->CountIntersections(s.m_oGeometry);
        line2->CountIntersections(s.m_oGeometry);
        if (s.m_oGraphic) {
            double p1x = 0.0;
            double p1y = 0.0;
            double p2x = 0.0;
            double p2y = 0.0;
            const bool first = control.GetIntersectionPoint(line1, p1x, p1y);
            const bool second = control.GetIntersectionPoint(line2, p2x, p2y);
            // Ends that could not be computed give no gap.
            if (first && second && (p1x != p2x || p1y != p2y) && s.m_oGaps) {
                s.m_oGaps->AddGap(p1x, p1y, p2x, p2y);
            }
        }
        control.SetHealButtonStatus();
        s.m_bManualGapStarted = false;
        s.ResetGapCoordinates();
    });
}

void GapEdits::RemoveSingleGap() {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "RemoveSingleGap", [&] {
        if (s.m_oGaps) {
            s.m_oGaps->RemoveGap(s.m_lGapIndex);
            ForgetRemovedGap(s.m_aOrphanGaps, s.m_lGapIndex);
            s.m_lOrphanCount = static_cast<std::int32_t>(s.m_aOrphanGaps.size());
        }
        m_context.control.SetHealButtonStatus();
    });
}

void GapEdits::HealAllGaps() {
    GappingState& s = m_context.state;
    if (s.m_oGaps) {
        s.m_oGaps->RemoveAll();
        s.m_aOrphanGaps.clear();
        s.m_lOrphanCount = 0;
    }
    m_context.control.SetHealButtonStatus();
}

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
