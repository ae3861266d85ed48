/*
 * Fills the shared state with the objects that cross the bound connector and the indices of the
 * gaps that lie on no crossing. An area query narrows the sheet's objects, the type and distance
 * tests pick those that cross, and the point computed for each is then held against every gap.
 * Proximity later reads these lists and counts to find what the pointer aims at.
 */
#include "analysis/IntersectionScan.h"

#include <optional>
#include <vector>

#include "platform/Boxes.h"
#include "platform/DrawingObjects.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::Ref;
using platform::Use;

namespace {

bool IsCrossingCandidate(std::int32_t type) {
    return type == platform::kConnectorType || type == platform::kLineType;
}

}  // namespace

ScanOutcome IntersectionScan::CheckForIntersections() {
    GappingState& s = m_context.state;
    ScanOutcome outcome = ScanOutcome::Listed;
    // Emptied before the guarded work, so that nothing of an earlier scan remains however that
    // work ends. Lists and counts change together, as Proximity trusts a count above 0 to mean
    // that the first element exists.
    s.m_aIntersectObjects.clear();
    s.m_lIntersectCount = 0;
    s.m_aOrphanGaps.clear();
    s.m_lOrphanCount = 0;

    platform::Guard(m_context.Reporter(), "CheckForIntersections", [&] {
        // Without a connector the lists stay empty and the outcome is still Listed, not
        // NothingFound.
        if (!s.m_oGraphic) {
            return;
        }
        double xlo = 0.0;
        double ylo = 0.0;
        double xhi = 0.0;
        double yhi = 0.0;
        s.m_oGraphic->GetRange(xlo, ylo, xhi, yhi);
        WidenDegenerateRange(xlo, ylo, xhi, yhi);

        Ref<platform::IQueryResult> result;
        Use(s.m_oSheet).ObjectsInBox(xlo, ylo, xhi, yhi, false, nullptr, result);
        // Only a missing result object means NothingFound. A result with an empty list goes on,
        // and every gap is then an orphan.
        if (!result) {
            outcome = ScanOutcome::NothingFound;
            return;
        }

        // One point per crossing object; none where it could not be computed.
        std::vector<std::optional<platform::Point>> points;
        const std::vector<Ref<platform::Object>>& found = result->Objects();
        // Most objects the query finds cross the connector, so both lists grow once.
        s.m_aIntersectObjects.reserve(found.size());
        points.reserve(found.size());
        for (const Ref<platform::Object>& item : found) {
            // The box is the connector's own, so the query can return the connector itself, which
            // must not count as crossing itself.
            if (!item || platform::SameObject(item, s.m_oGraphic)) {
                continue;
            }
            if (!IsCrossingCandidate(platform::late::Type(item))) {
                continue;
            }
            if (!ObjectIntersects(item)) {
                continue;
            }
            s.m_aIntersectObjects.push_back(item);
            // points runs parallel to the object list. An object whose point could not be computed
            // stays listed, but its empty entry matches no gap.
            points.push_back(m_geometry.GetIntersectionPoint(platform::late::GetGeometry(item)));
            ++s.m_lIntersectCount;
        }

        const std::int32_t gapCount = Use(s.m_oGaps).Count();
        // Gap indices start at 1. If only the second of three gaps holds a crossing point, the
        // orphans are 1 and 3.
        for (std::int32_t i = 1; i <= gapCount; ++i) {
            const platform::Gap gap = platform::ReadGap(*s.m_oGaps, i);
            bool onCrossing = false;
            for (const auto& point : points) {
                if (point && InGapBox(*point, gap)) {
                    onCrossing = true;
                    break;
                }
            }
            if (!onCrossing) {
                s.m_aOrphanGaps.push_back(i);
                ++s.m_lOrphanCount;
            }
        }
    });
    return outcome;
}

bool IntersectionScan::ObjectIntersects(const Ref<platform::Object>& object) {
    // Caught here and not left to the scan's Guard, so that one failing object need not end the
    // scan for the others.
    try {
        const Ref<platform::Object> geometry = platform::late::GetGeometry(object);
        double a = 0.0;
        double b = 0.0;
        // An exact comparison: an object at any distance above 0, however small, does not cross.
        return Use(m_context.state.m_oGeometry).DistanceTo(geometry, a, b) == 0.0;
    } catch (...) {
        const platform::AutomationError error =
            platform::AsAutomationError(std::current_exception());
        // An object without the member simply does not cross.
        if (error.Number() !=
            static_cast<std::int32_t>(platform::ErrorNumber::MemberNotSupported)) {
            platform::ReportToHost(m_context.Reporter(), error, "ObjectIntersects");
        }
    }
    return false;
}

}  // namespace morvane
