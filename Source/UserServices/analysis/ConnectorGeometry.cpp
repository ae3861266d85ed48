/*
 * Answers questions about the bound connector: where another object meets it, which of its points
 * is nearest a position, and the angle across a gap. The connector's geometry and the factory for
 * new geometry come from the shared state, so both must be set before they are used here. Each
 * body runs inside GuardResult with a fallback for failure: no point, an empty reference or 0.
 * Callers therefore test the result instead of catching errors.
 */
#include "analysis/ConnectorGeometry.h"

#include <vector>

#include "analysis/GapMath.h"
#include "platform/Conversions.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::ElementAt;
using platform::Ref;
using platform::Use;

std::optional<platform::Point> ConnectorGeometry::GetIntersectionPoint(
    const Ref<platform::Object>& geometry) {
    GappingState& s = m_context.state;
    using Answer = std::optional<platform::Point>;
    return platform::GuardResult(m_context.Reporter(), "GetIntersectionPoint", Answer{}, [&] {
        std::int32_t count = 0;
        // A buffer shared by all calls on this object, so its content lasts only until the next
        // one, and two calls must not overlap.
        std::vector<double>& points = m_points;
        Use(s.m_oGeometry).Intersections(geometry, count, points, m_flags);

        if (count == 0) {
            // Read in turn: the order of a call's arguments is unspecified.
            const double gx = platform::late::X(geometry);
            const double gy = platform::late::Y(geometry);
            // Without a crossing the answer is the connector's point nearest the object's own
            // position, so having an answer does not prove that the two meet.
            const Ref<platform::IPoint> closest = FindClosestPoint(gx, gy);
            const double cx = platform::late::X(closest);
            const double cy = platform::late::Y(closest);
            return Answer{{cx, cy}};
        }
        if (count == 1) {
            // Coordinates lie flat as x, y pairs: crossing k is at 2k and 2k + 1, so crossing 2 is
            // read from 4 and 5.
            const double px = ElementAt(points, 0);
            const double py = ElementAt(points, 1);
            return Answer{{px, py}};
        }

        // Several crossings: the one nearest the pointer, the first of equals.
        const Ref<platform::IPoint> pointer = Use(s.m_oGeomFactory).CreatePoint();
        platform::IMouseControl& mouse = Use(m_context.site.igMouse1);
        const double pointerX = mouse.PointerX();
        const double pointerY = mouse.PointerY();
        Use(pointer).Set(pointerX, pointerY);
        double further = 0.0;
        double bestX = ElementAt(points, 0);
        double bestY = ElementAt(points, 1);
        double best = pointer->DistanceTo(bestX, bestY, further);
        // Crossing 0 has already set the best, so the search starts at 1.
        for (std::int64_t k = 1; k < count; ++k) {
            const double px = ElementAt(points, 2 * k);
            const double py = ElementAt(points, 2 * k + 1);
            const double distance = pointer->DistanceTo(px, py, further);
            // Strictly less, so a tie keeps the earlier one: distances of 5, 3 and 3 choose the
            // second crossing.
            if (distance < best) {
                best = distance;
                bestX = px;
                bestY = py;
            }
        }
        return Answer{{bestX, bestY}};
    });
}

Ref<platform::IPoint> ConnectorGeometry::FindClosestPoint(double x, double y) {
    GappingState& s = m_context.state;
    return platform::GuardResult(
        m_context.Reporter(), "FindClosestPoint", Ref<platform::IPoint>{}, [&] {
            double cx = 0.0;
            double cy = 0.0;
            double further = 0.0;
            Use(s.m_oGeometry).ClosestPoint(x, y, cx, cy, further);
            // A new object for each call, so a caller may change it without moving the connector.
            Ref<platform::IPoint> point = Use(s.m_oGeomFactory).CreatePoint();
            Use(point).Set(cx, cy);
            return point;
        });
}

double ConnectorGeometry::PerpendicularAngle(const platform::Gap& gap) {
    GappingState& s = m_context.state;
    return platform::GuardResult(m_context.Reporter(), "PerpendicularAngle", 0.0, [&] {
        const Ref<platform::ILine> line = Use(s.m_oGeomFactory).CreateLine();
        // The line from one end of the gap to the other gives the direction, which PerpendicularTo
        // then turns. The connector itself is not consulted.
        Use(line).SetEnds(gap.x1, gap.y1, gap.x2, gap.y2);
        return PerpendicularTo(line->Angle());
    });
}

}  // namespace morvane
