#include "interaction/HoverFeedback.h"

#include <utility>

#include "command/Gapping.h"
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
    Gapping& control = m_context.control;
    if (!s.m_oGraphic) {
        return;
    }
    platform::Guard(m_context.Reporter(), "igMouse1_MouseMove", [&] {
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
                Use(point).Set(platform::ElementAt(s.m_aVertices, 2 * std::int64_t{i}),
                               platform::ElementAt(s.m_aVertices, 2 * std::int64_t{i} + 1));
                // Handed to the display as it takes it, without one more count on the point.
                const Ref<platform::Object> marker = std::move(point);
                display->Add(marker, markerStyle, kMarkerMode, 0);
            }
        }

        const std::int32_t size = control.GetGapSizeSetting();
        if (size == kStandardSize) {
            std::int32_t index = 0;
            const Ref<platform::Object> nearest = control.FindClosestObject(x, y, index);
            if (nearest) {
                const Ref<platform::Object> geometry = platform::late::GetGeometry(nearest);
                if (control.IsGapped(geometry)) {
                    control.ShowCursor(HEAL_CURSOR);
                    prompt(Prompt::Heal);
                } else {
                    control.ShowCursor(GAP_CURSOR);
                    prompt(Prompt::Gap);
                }
                control.DrawGapGeometry(geometry);
            } else if (index > 0) {
                control.ShowCursor(HEAL_CURSOR);
                prompt(Prompt::Heal);
                control.DrawOrphanGap(index);
            } else {
                control.ShowCursor(GAP_CURSOR);
                prompt(Prompt::NoIntersection);
            }
        } else if (size == kManualSize) {
            const Ref<platform::IPoint> point = control.FindClosestPoint(x, y);
            if (s.m_bManualGapStarted) {
                control.DrawManualDisplayGeometry(point);
                control.ShowCursor(GAP_CURSOR);
                prompt(Prompt::CompleteManualGap);
            } else {
                if (control.IsGapped(point)) {
                    control.ShowCursor(HEAL_CURSOR);
                    prompt(Prompt::Heal);
                } else {
                    control.ShowCursor(GAP_CURSOR);
                    prompt(Prompt::BeginManualGap);
                }
                display->Add(point, s.m_lDisplayStyle, kMarkerMode, 0);
            }
        }

        display->Refresh();
    });
}

}  // namespace morvane
