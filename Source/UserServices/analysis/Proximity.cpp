#include "analysis/Proximity.h"

#include "analysis/GapMath.h"
#include "command/Gapping.h"
#include "platform/Conversions.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::Ref;

namespace {

void ResetCurrentGap(GappingState& s) {
    s.m_dGapX1 = 0.0;
    s.m_dGapY1 = 0.0;
    s.m_dGapX2 = 0.0;
    s.m_dGapY2 = 0.0;
    s.m_lGapIndex = 0;
}

}  // namespace

Ref<platform::Object> Proximity::FindClosestObject(double x, double y, std::int32_t& gapIndex) {
    GappingState& s = m_context.state;
    gapIndex = 0;
    return platform::GuardResult(
        m_context.Reporter(), "FindClosestObject", Ref<platform::Object>{}, [&] {
            Ref<platform::Object> best;
            double bestDistance = kNoObjectDistance;
            double further = 0.0;
            if (s.m_lIntersectCount > 0) {
                best = platform::ElementAt(s.m_aIntersectObjects, 0);
                bestDistance = platform::late::MinDistanceFromPoint(
                    platform::late::GetGeometry(best), x, y, further);
                for (std::size_t i = 1; i < s.m_aIntersectObjects.size(); ++i) {
                    const Ref<platform::Object>& candidate = s.m_aIntersectObjects[i];
                    const double distance = platform::late::MinDistanceFromPoint(
                        platform::late::GetGeometry(candidate), x, y, further);
                    if (distance < bestDistance) {
                        best = candidate;
                        bestDistance = distance;
                    }
                }
            }
            if (s.m_oGaps && s.m_lOrphanCount > 0) {
                for (std::int32_t k = 1; k <= s.m_lOrphanCount; ++k) {
                    const std::int32_t g = platform::ElementAt(s.m_aOrphanGaps, k - 1);
                    double x1 = 0.0;
                    double y1 = 0.0;
                    double x2 = 0.0;
                    double y2 = 0.0;
                    s.m_oGaps->GetGap(g, x1, y1, x2, y2);
                    const double distance = MidpointDistance(x, y, x1, y1, x2, y2);
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        gapIndex = g;
                        best.reset();
                    }
                }
            }
            return best;
        });
}

bool Proximity::IsGapped(const Ref<platform::Object>& geometry) {
    GappingState& s = m_context.state;
    ResetCurrentGap(s);
    return platform::GuardResult(m_context.Reporter(), "IsGapped", false, [&] {
        if (!s.m_oGaps) {
            return false;
        }
        const std::int32_t count = s.m_oGaps->Count();
        if (count == 0) {
            return false;
        }
        double px = 0.0;
        double py = 0.0;
        if (!m_context.control.GetIntersectionPoint(geometry, px, py)) {
            return false;
        }
        for (std::int32_t i = 1; i <= count; ++i) {
            double x1 = 0.0;
            double y1 = 0.0;
            double x2 = 0.0;
            double y2 = 0.0;
            s.m_oGaps->GetGap(i, x1, y1, x2, y2);
            if (InGapBox(px, py, x1, y1, x2, y2)) {
                s.m_dGapX1 = x1;
                s.m_dGapY1 = y1;
                s.m_dGapX2 = x2;
                s.m_dGapY2 = y2;
                s.m_lGapIndex = i;
                return true;
            }
        }
        return false;
    });
}

}  // namespace morvane
