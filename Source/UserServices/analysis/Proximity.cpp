/*
 * Finds what lies nearest the pointer and which stored gap holds a crossing. FindClosestObject
 * works from the lists in the shared state, so IntersectionScan must have filled them for the
 * current connector first. IsGapped does not use those lists: it computes the crossing anew and
 * tests it against the gap store.
 */
#include "analysis/Proximity.h"

#include "analysis/GapMath.h"
#include "platform/Boxes.h"
#include "platform/Conversions.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::Ref;

Ref<platform::Object> Proximity::FindClosestObject(double x, double y, std::int32_t& gapIndex) {
    GappingState& s = m_context.state;
    // Set at once, so that a caller's old index does not remain when a crossing object is the
    // answer.
    gapIndex = 0;
    return platform::GuardResult(
        m_context.Reporter(), "FindClosestObject", Ref<platform::Object>{}, [&] {
            Ref<platform::Object> best;
            double bestDistance = kNoObjectDistance;
            double further = 0.0;
            if (s.m_lIntersectCount > 0) {
                // The first object sets the distance without a comparison, so a crossing object is
                // found even beyond kNoObjectDistance. That limit binds only orphan gaps when
                // there are no crossing objects.
                best = platform::ElementAt(s.m_aIntersectObjects, 0);
                bestDistance = platform::late::MinDistanceFromPoint(
                    platform::late::GetGeometry(best), x, y, further);
                for (std::size_t i = 1; i < s.m_aIntersectObjects.size(); ++i) {
                    const Ref<platform::Object>& candidate = s.m_aIntersectObjects[i];
                    const double distance = platform::late::MinDistanceFromPoint(
                        platform::late::GetGeometry(candidate), x, y, further);
                    // Strictly less, so of two objects equally near the earlier in the list stays.
                    if (distance < bestDistance) {
                        best = candidate;
                        bestDistance = distance;
                    }
                }
            }
            if (s.m_oGaps && s.m_lOrphanCount > 0) {
                for (std::int32_t k = 1; k <= s.m_lOrphanCount; ++k) {
                    // k - 1 is a position in the list, whereas g is a gap's own index from 1 and
                    // goes to ReadGap unchanged.
                    const std::int32_t g = platform::ElementAt(s.m_aOrphanGaps, k - 1);
                    const double distance =
                        MidpointDistance({x, y}, platform::ReadGap(*s.m_oGaps, g));
                    // A tie goes to the object. With the best object at 0.012 and orphans at 0.012
                    // and 0.005, the first orphan changes nothing; the second empties best and
                    // sets gapIndex.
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

std::optional<platform::StoredGap> Proximity::IsGapped(const Ref<platform::Object>& geometry) {
    GappingState& s = m_context.state;
    using Answer = std::optional<platform::StoredGap>;
    return platform::GuardResult(m_context.Reporter(), "IsGapped", Answer{}, [&]() -> Answer {
        if (!s.m_oGaps) {
            return std::nullopt;
        }
        const std::int32_t count = s.m_oGaps->Count();
        // Leaves before the intersection is computed, since without gaps its point could match
        // nothing.
        if (count == 0) {
            return std::nullopt;
        }
        const std::optional<platform::Point> crossing = m_geometry.GetIntersectionPoint(geometry);
        if (!crossing) {
            return std::nullopt;
        }
        for (std::int32_t i = 1; i <= count; ++i) {
            const platform::Gap gap = platform::ReadGap(*s.m_oGaps, i);
            if (InGapBox(*crossing, gap)) {
                return platform::StoredGap{i, gap};
            }
        }
        return std::nullopt;
    });
}

}  // namespace morvane
