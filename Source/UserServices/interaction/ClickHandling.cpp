/*
 * Turns mouse clicks into the command's actions. The first left click on a connector binds it;
 * later left clicks remove the gap they hit or add one, in the standard or manual way. A right
 * click lets the connector go and ends the command. A manual gap takes two clicks, with its first
 * point kept in GappingState between them.
 */
#include "interaction/ClickHandling.h"

#include <optional>
#include <string>

#include "interaction/GapSizeSetting.h"
#include "platform/DrawingObjects.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"
#include "state/PromptTexts.h"

namespace morvane {

using platform::Ref;
using platform::Use;

namespace {

constexpr std::int16_t kLeftButton = 1;
constexpr std::int16_t kRightButton = 2;

// The click handler's procedure text carries the step it had reached.
class ClickStep {
  public:
    ClickStep() { Set(""); }
    // Set("Adding gap") gives "Gapping::igMouse1_MouseClick(Adding gap)". It overwrites the member
    // that ProcedureText returns by reference, so whoever holds that reference sees the latest
    // step.
    void Set(const std::string& step) { m_text = "Gapping::igMouse1_MouseClick(" + step + ")"; }
    const std::string& ProcedureText() const { return m_text; }

  private:
    std::string m_text;
};

}  // namespace

void ClickHandling::MouseClick(std::int16_t button, double x, double y,
                               const Ref<platform::Object>& located) {
    GappingState& s = m_context.state;
    ClickStep step;
    platform::Guard(m_context.Reporter(), step.ProcedureText(), [&] {
        // Until a connector is bound, a left click on anything else is ignored.
        if (button == kLeftButton && !s.m_oConnector) {
            if (!located || platform::late::Type(located) != platform::kConnectorType) {
                return;
            }
            step.Set("Selecting Connector");
            m_command.InitializeMyConnectorObjects(located);
            Use(s.m_oRadApp).SetStatusPrompt(PromptText(Prompt::PlaceGapAfterClick));
            return;
        }

        if (button == kLeftButton) {
            const std::int32_t size = GetGapSizeSetting(s);
            Ref<platform::Object> nearest;
            Ref<platform::Object> geometry;
            // Stays 0 unless the standard search sets it. With a size that is neither standard nor
            // manual, nothing is searched and the click ends below.
            std::int32_t index = 0;
            if (size == kStandardSize) {
                step.Set("Locating closest intersecting object");
                nearest = m_proximity.FindClosestObject(x, y, index);
                if (nearest) {
                    geometry = platform::late::GetGeometry(nearest);
                }
            } else if (size == kManualSize) {
                step.Set("Locating closest intersecting object");
                geometry = m_geometry.FindClosestPoint(x, y);
            }

            if (!geometry) {
                // Gap numbers start at 1, so a positive index without geometry means the search
                // named a gap to remove instead of an object to gap.
                if (index <= 0) {
                    return;
                }
                step.Set("Remove single gap");
                s.m_lGapIndex = index;
                m_edits.RemoveSingleGap(index);
                return;
            }
            const std::optional<platform::StoredGap> held = m_proximity.IsGapped(geometry);
            s.HoldCurrentGap(held);
            // While a manual gap is pending, a click inside an existing gap does not remove that
            // gap; it carries on to the adding step.
            if (held && !s.m_bManualGapStarted) {
                step.Set("Remove single gap");
                m_edits.RemoveSingleGap(held->index);
                return;
            }

            step.Set("Adding gap");
            if (size == kStandardSize) {
                m_edits.AddStandardGap(nearest);
            } else if (s.m_bManualGapStarted) {
                s.EndManualGapAt(geometry);
                m_edits.AddManualGap(geometry);
            } else {
                // The first manual click changes no gap. It stores the point twice: as the current
                // gap's start, and as the point from which AddManualGap draws its first line.
                s.m_dGapX1 = platform::late::X(geometry);
                s.m_dGapY1 = platform::late::Y(geometry);
                s.m_dManualX = platform::late::X(geometry);
                s.m_dManualY = platform::late::Y(geometry);
                s.m_bManualGapStarted = true;
            }
            return;
        }

        if (button == kRightButton) {
            // The connector is let go and the selection emptied before the command ends; with none
            // bound, the command ends at once.
            if (s.m_oConnector) {
                m_command.ClearExistingConnectorObjects();
                Use(Use(s.m_oDocument).SelectSet()).RemoveAll();
            }
            m_command.ExitCommand();
        }
    });
}

}  // namespace morvane
