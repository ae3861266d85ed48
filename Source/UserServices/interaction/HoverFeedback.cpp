/*
 * Redraws the preview for each pointer move and sets the prompt and pointer picture to match what
 * a click there would do. A move clears the display, marks the connector's vertices, adds the
 * shapes for the current size setting and refreshes once at the end. The choices mirror those of
 * the click handler, so a change to one usually needs the same change in the other. The gap found
 * under the pointer is also stored in the shared state.
 */
#include "interaction/HoverFeedback.h"

#include <optional>
#include <utility>

#include "interaction/GapSizeSetting.h"
#include "interaction/GappingCursorModes.h"
#include "platform/Conversions.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"
#include "state/PromptTexts.h"

namespace morvane {

using platform::Ref;
using platform::Use;

namespace {

constexpr std::int32_t kMarkerMode = 2;

}  // namespace

void HoverFeedback::MouseMove(double x, double y) {
    GappingState& s = m_context.state;
    // Without a graphic the move is ignored before the display is touched, so whatever it shows
    // stays.
    if (!s.m_oGraphic) {
        return;
    }
    platform::Guard(m_context.Reporter(), "igMouse1_MouseMove", [&] {
        // This local reference keeps the display alive until the final Refresh, whatever the calls
        // in between do to the state.
        const Ref<platform::IDynamicDisplay> display = s.m_oDynDisplay;
        Use(display).Clear();
        const auto prompt = [&](Prompt text) {
            Use(s.m_oRadApp).SetStatusPrompt(PromptText(text));
        };

        {
            Ref<platform::IGeometryFactory> factory = Use(s.m_oRadApp).GeometryFactory();
            std::int32_t markerStyle = s.m_oRadApp->VertexStyle();
            for (std::int32_t i = 0; i < s.m_lVertexCount; ++i) {
                Ref<platform::IPoint> point = Use(factory).CreatePoint();
                // Coordinates lie in one flat array as x, y pairs: vertex 3 is at entries 6 and 7.
                // The 64-bit index keeps the doubling from overflowing.
                Use(point).Set(platform::ElementAt(s.m_aVertices, 2 * std::int64_t{i}),
                               platform::ElementAt(s.m_aVertices, 2 * std::int64_t{i} + 1));
                // Handed to the display as it takes it, without one more count on the point.
                const Ref<platform::Object> marker = std::move(point);
                display->Add(marker, markerStyle, kMarkerMode, 0);
            }
        }

        const std::int32_t size = GetGapSizeSetting(s);
        if (size == kStandardSize) {
            std::int32_t index = 0;
            // There are three outcomes: a crossing object, no object but a positive index for an
            // orphan gap, or neither.
            const Ref<platform::Object> nearest = m_proximity.FindClosestObject(x, y, index);
            if (nearest) {
                const Ref<platform::Object> geometry = platform::late::GetGeometry(nearest);
                const std::optional<platform::StoredGap> held = m_proximity.IsGapped(geometry);
                s.HoldCurrentGap(held);
                if (held) {
                    m_cursor.ShowCursor(HEAL_CURSOR);
                    prompt(Prompt::Heal);
                } else {
                    m_cursor.ShowCursor(GAP_CURSOR);
                    prompt(Prompt::Gap);
                }
                // The empty gap tells DrawGapGeometry to mark the crossing with a circle instead
                // of drawing ticks.
                m_preview.DrawGapGeometry(geometry, held ? held->gap : platform::Gap{});
            } else if (index > 0) {
                m_cursor.ShowCursor(HEAL_CURSOR);
                prompt(Prompt::Heal);
                m_preview.DrawOrphanGap(index);
            } else {
                // With nothing to gap or heal, the gap picture still appears, but no shape is
                // drawn and the prompt says why.
                m_cursor.ShowCursor(GAP_CURSOR);
                prompt(Prompt::NoIntersection);
            }
        } else if (size == kManualSize) {
            const Ref<platform::IPoint> point = m_geometry.FindClosestPoint(x, y);
            // Stored gaps are not looked up once a manual gap has been started, since the next
            // click completes it even on top of an existing one.
            if (s.m_bManualGapStarted) {
                m_preview.DrawManualDisplayGeometry(point);
                m_cursor.ShowCursor(GAP_CURSOR);
                prompt(Prompt::CompleteManualGap);
            } else {
                const std::optional<platform::StoredGap> held = m_proximity.IsGapped(point);
                s.HoldCurrentGap(held);
                if (held) {
                    m_cursor.ShowCursor(HEAL_CURSOR);
                    prompt(Prompt::Heal);
                } else {
                    m_cursor.ShowCursor(GAP_CURSOR);
                    prompt(Prompt::BeginManualGap);
                }
                // Marks the point a click would use. During a started gap this is left out,
                // because the span line already ends there.
                display->Add(point, s.m_lDisplayStyle, kMarkerMode, 0);
            }
        }

        // Runs for any size value; one that is neither standard nor manual shows just the vertices
        // and leaves the prompt as it was.
        display->Refresh();
    });
}

}  // namespace morvane
