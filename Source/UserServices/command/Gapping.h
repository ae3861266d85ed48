#pragma once

#include <cstdint>
#include <string>

#include "analysis/ConnectorGeometry.h"
#include "analysis/IntersectionScan.h"
#include "analysis/Proximity.h"
#include "command/ConnectorBinding.h"
#include "edits/GapEdits.h"
#include "edits/PreviewGeometry.h"
#include "interaction/ClickHandling.h"
#include "interaction/CursorFeedback.h"
#include "interaction/HoverFeedback.h"
#include "platform/Controls.h"
#include "platform/IGapBar.h"
#include "resources/ImageList.h"
#include "state/GappingContext.h"
#include "state/GappingSite.h"
#include "state/GappingState.h"

namespace morvane {

// The gapping command. It owns the state record and hands each concern to a
// collaborator; the members below are the published interface, the event
// handlers, and the operations the collaborators call on one another.
class Gapping final : public virtual platform::Object,
                      public platform::ICommandControlEvents,
                      public platform::IMouseControlEvents,
                      public IGapBarEvents {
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
    void ShowCursor(std::int32_t lngCursorID) { m_cursor.ShowCursor(lngCursorID); }
    void InitializeMyConnectorObjects(const platform::Ref<platform::Object>& objInput) {
        m_binding.InitializeMyConnectorObjects(objInput);
    }
    void ClearExistingConnectorObjects() { m_binding.ClearExistingConnectorObjects(); }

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
    void m_oGappingControl_HealAllGaps() { m_edits.HealAllGaps(); }

    // Operations shared by the collaborators.
    void ExitCommand();
    void UpdateObject() { m_binding.UpdateObject(); }
    void CheckForIntersections() { m_scan.CheckForIntersections(); }
    bool ObjectIntersects(const platform::Ref<platform::Object>& object) {
        return m_scan.ObjectIntersects(object);
    }
    platform::Ref<platform::Object> FindClosestObject(double x, double y, std::int32_t& gapIndex) {
        return m_proximity.FindClosestObject(x, y, gapIndex);
    }
    bool IsGapped(const platform::Ref<platform::Object>& geometry) {
        return m_proximity.IsGapped(geometry);
    }
    bool GetIntersectionPoint(const platform::Ref<platform::Object>& geometry, double& x,
                              double& y) {
        return m_geometry.GetIntersectionPoint(geometry, x, y);
    }
    platform::Ref<platform::IPoint> FindClosestPoint(double x, double y) {
        return m_geometry.FindClosestPoint(x, y);
    }
    double PerpendicularAngle() { return m_geometry.PerpendicularAngle(); }
    void AddStandardGap(const platform::Ref<platform::Object>& crossingObject) {
        m_edits.AddStandardGap(crossingObject);
    }
    void AddManualGap(const platform::Ref<platform::Object>& secondPoint) {
        m_edits.AddManualGap(secondPoint);
    }
    void RemoveSingleGap() { m_edits.RemoveSingleGap(); }
    void SetHealButtonStatus() { m_edits.SetHealButtonStatus(); }
    void DrawGapGeometry(const platform::Ref<platform::Object>& gapPoint) {
        m_preview.DrawGapGeometry(gapPoint);
    }
    void DrawOrphanGap(std::int32_t orphanIndex) { m_preview.DrawOrphanGap(orphanIndex); }
    void DrawManualDisplayGeometry(const platform::Ref<platform::Object>& pointerPoint) {
        m_preview.DrawManualDisplayGeometry(pointerPoint);
    }
    std::int32_t GetGapSizeSetting() { return m_clicks.GetGapSizeSetting(); }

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

    GappingSite m_site;
    GappingState m_state;
    ImageList m_imlEnabledButtons;
    ImageList m_imlDisabledButtons;
    GappingContext m_context;
    ConnectorGeometry m_geometry;
    IntersectionScan m_scan;
    Proximity m_proximity;
    GapEdits m_edits;
    PreviewGeometry m_preview;
    CursorFeedback m_cursor;
    ClickHandling m_clicks;
    HoverFeedback m_hover;
    ConnectorBinding m_binding;
};

}  // namespace morvane
