/*
 * Draws the temporary shapes that show what a click would act on: a circle at a crossing or an
 * orphan gap, ticks across a stored gap, and ticks with a joining line for a manual gap in
 * progress. Each shape is made by the geometry factory, given its position and then added to the
 * dynamic display. The gap store is only read here.
 */
#include "edits/PreviewGeometry.h"

#include <array>
#include <limits>

#include "analysis/GapMath.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane {

using platform::Ref;
using platform::Use;

namespace {

constexpr std::int32_t kOutlineStyle = std::numeric_limits<std::int32_t>::min();  // 0x80000000
constexpr std::int32_t kPreviewMode = 0;
constexpr std::int32_t kOutlineMode = 1;

template <std::size_t N>
std::array<Ref<platform::ILine>, N> CreateLines(GappingState& s) {
    platform::IGeometryFactory& factory = Use(s.m_oGeomFactory);
    std::array<Ref<platform::ILine>, N> lines;
    for (Ref<platform::ILine>& line : lines) {
        line = factory.CreateLine();
    }
    return lines;
}

// Tick marks across the gap, one at each end: lines 0 and 1 at the first end, 2 and 3
// at the second, each half running one way from its end.
template <std::size_t N>
void SetTicks(const platform::Gap& gap, const std::array<Ref<platform::ILine>, N>& lines,
              double theta) {
    // Directions half a turn apart make the two halves one straight tick, 2 * kHalfGap long and
    // centred on the end. For a gap from (0, 0) to (6, 0), the ticks stand upright at x = 0 and x
    // = 6.
    Use(lines[0]).SetFromPoint(gap.x1, gap.y1, theta, kHalfGap);
    Use(lines[1]).SetFromPoint(gap.x1, gap.y1, theta + kHalfCircle, kHalfGap);
    Use(lines[2]).SetFromPoint(gap.x2, gap.y2, theta, kHalfGap);
    Use(lines[3]).SetFromPoint(gap.x2, gap.y2, theta + kHalfCircle, kHalfGap);
}

template <std::size_t N>
void AddTicks(GappingState& s, const std::array<Ref<platform::ILine>, N>& lines) {
    // Stops at 4 rather than N, because the manual preview passes a fifth line that it adds itself
    // with another style and mode.
    for (std::size_t i = 0; i < 4; ++i) {
        Use(s.m_oDynDisplay).Add(lines[i], s.m_lDisplayStyle, kPreviewMode, 0);
    }
}

void AddMarkerCircle(GappingState& s, double x, double y) {
    const Ref<platform::ICircle> circle = Use(s.m_oGeomFactory).CreateCircle();
    // As wide as the standard gap the click would place.
    const double size = 2 * s.m_dStandardGap;
    Use(circle).SetCenterAndSize(x, y, size, size, 0.0);
    circle->SetCenter(x, y);
    Use(s.m_oDynDisplay).Add(circle, s.m_lDisplayStyle, kPreviewMode, 0);
}

}  // namespace

void PreviewGeometry::DrawGapGeometry(const Ref<platform::Object>& gapPoint,
                                      const platform::Gap& held) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "DrawGapGeometry", [&] {
        // A value-initialised Gap has all coordinates zero and stands for "no gap here".
        if (held == platform::Gap{}) {
            // No marker where the crossing point could not be computed.
            if (const auto crossing = m_geometry.GetIntersectionPoint(gapPoint)) {
                AddMarkerCircle(s, crossing->x, crossing->y);
            }
            return;
        }
        const double theta = m_geometry.PerpendicularAngle(held);
        const auto ticks = CreateLines<4>(s);
        SetTicks(held, ticks, theta);
        AddTicks(s, ticks);
    });
}

// Puts the marker midway between the stored ends: (2, 4) and (6, 8) give (4, 6). This is the
// middle of the straight line between them, which on a curved connector may lie off the connector.
void PreviewGeometry::DrawOrphanGap(std::int32_t orphanIndex) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "DrawOrphanGap", [&] {
        const platform::Gap gap = platform::ReadGap(Use(s.m_oGaps), orphanIndex);
        AddMarkerCircle(s, (gap.x1 + gap.x2) / 2, (gap.y1 + gap.y2) / 2);
    });
}

void PreviewGeometry::DrawManualDisplayGeometry(const Ref<platform::Object>& pointerPoint) {
    GappingState& s = m_context.state;
    platform::Guard(m_context.Reporter(), "DrawManualDisplayGeometry", [&] {
        // The pointer stands in for the second click, so the end must be set before CurrentGap is
        // read. The first end is the one the click handler stored.
        s.EndManualGapAt(pointerPoint);
        const platform::Gap manual = s.CurrentGap();
        const double theta = m_geometry.PerpendicularAngle(manual);
        const auto lines = CreateLines<5>(s);
        SetTicks(manual, lines, theta);
        Use(lines[4]).SetEnds(manual.x1, manual.y1, manual.x2, manual.y2);
        std::int32_t outlineStyle = kOutlineStyle;
        Use(s.m_oDynDisplay).Add(lines[4], outlineStyle, kOutlineMode, 0);
        AddTicks(s, lines);
    });
}

}  // namespace morvane
