#pragma once

#include <cstdint>
#include <string>

#include "command/GappingParts.h"
#include "interaction/CommandActions.h"
#include "platform/ControlSites.h"
#include "platform/Controls.h"
#include "platform/IGapBar.h"
#include "resources/ImageList.h"
#include "state/GappingContext.h"
#include "state/GappingState.h"

namespace morvane {

// The gapping command. It owns the state record and hands each concern to a
// collaborator, wiring each to the others it uses; the members below are the
// published interface and the event handlers.
class Gapping final : public virtual platform::Object,
                      public platform::ICommandControlEvents,
                      public platform::IMouseControlEvents,
                      public IGapBarEvents,
                      public ICommandActions {
  public:
    // Sites the engine controls on the new command and runs its creation.
    explicit Gapping(GappingSite site);
    ~Gapping() override;
    Gapping(const Gapping&) = delete;
    Gapping& operator=(const Gapping&) = delete;

    // Published members.
    void Command_Initialize(const platform::Ref<platform::Object>& BasicCmd);
    bool RibbonBar() const { return false; }
    void SetRibbonBar(bool) {}
    std::string Caption() const { return m_state.Caption; }
    void SetCaption(const std::string& value) { m_state.Caption = value; }
    std::int32_t PreferredWidth() const { return m_state.PreferredWidth; }
    std::int32_t PreferredHeight() const { return m_state.PreferredHeight; }
    void SetPreferredWidth(std::int32_t value) { m_state.PreferredWidth = value; }
    void SetPreferredHeight(std::int32_t value) { m_state.PreferredHeight = value; }
    std::int32_t PreferredDockState() const { return m_state.PreferredDockState; }
    void SetPreferredDockState(std::int32_t value) { m_state.PreferredDockState = value; }
    void ShowCursor(std::int32_t lngCursorID) { m_parts.cursor.ShowCursor(lngCursorID); }
    void InitializeMyConnectorObjects(const platform::Ref<platform::Object>& objInput) override;
    void ClearExistingConnectorObjects() override {
        m_parts.binding.ClearExistingConnectorObjects();
    }

    // Event handlers.
    void UserControl_Initialize();
    void igCommand1_Initialize();
    void igCommand1_Terminate();
    void igMouse1_MouseClick(std::int16_t button, std::int32_t shift, double x, double y,
                             std::int64_t value, const platform::Ref<platform::Object>& object,
                             std::int32_t flags, const platform::Ref<platform::Object>& located);
    void igMouse1_MouseMove(std::int16_t button, std::int32_t shift, double x, double y,
                            std::int64_t value, const platform::Ref<platform::Object>& object,
                            std::int32_t flags, const platform::Ref<platform::Object>& located);
    void m_oGappingControl_HealAllGaps() { m_parts.edits.HealAllGaps(); }

    // Ends the command: lets the connector go, forgets the activation, tells the engine.
    void ExitCommand() override;

    GappingState& State() { return m_state; }
    const GappingState& State() const { return m_state; }
    const ImageList& imlEnabledButtons() const { return m_imlEnabledButtons; }
    const ImageList& imlDisabledButtons() const { return m_imlDisabledButtons; }

  private:
    // Sink interfaces: the engine's and the bar's events arrive here.
    void Initialize() override { igCommand1_Initialize(); }
    void Terminate() override { igCommand1_Terminate(); }
    void MouseClick(std::int16_t button, std::int32_t shift, double x, double y, std::int64_t value,
                    const platform::Ref<platform::Object>& object, std::int32_t flags,
                    const platform::Ref<platform::Object>& located) override {
        igMouse1_MouseClick(button, shift, x, y, value, object, flags, located);
    }
    void MouseMove(std::int16_t button, std::int32_t shift, double x, double y, std::int64_t value,
                   const platform::Ref<platform::Object>& object, std::int32_t flags,
                   const platform::Ref<platform::Object>& located) override {
        igMouse1_MouseMove(button, shift, x, y, value, object, flags, located);
    }
    void HealAllGaps() override { m_oGappingControl_HealAllGaps(); }

    void HoldGapBar(platform::Ref<IGapBar> bar);
    // The warning when the scan's area query found nothing, and the end that follows.
    void EndWithoutIntersections();

    GappingSite m_site;
    GappingState m_state;
    ImageList m_imlEnabledButtons;
    ImageList m_imlDisabledButtons;
    GappingParts m_parts;
};

}  // namespace morvane
