#pragma once

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "gapbar/GapBarWidget.h"
#include "platform/HostServices.h"
#include "platform/IGapBar.h"

namespace morvane {

// The gapping command's ribbon bar. The automation face is IGapBar; the Qt side is
// its widget, which the host places on the ribbon bar "Gapping".
class GapBar final : public IGapBar {
  public:
    // Builds the controls, laid out with the screen's twips-per-pixel factors, and
    // runs UserControl_Initialize. Needs a QApplication.
    GapBar(platform::Ref<platform::IErrorReporter> errorReporter,
           platform::Ref<platform::IScreen> screen);
    ~GapBar() override;
    GapBar(const GapBar&) = delete;
    GapBar& operator=(const GapBar&) = delete;

    bool RibbonBar() override { return false; }
    void SetRibbonBar(bool) override {}
    std::string Caption() override { return m_caption; }
    void SetCaption(const std::string& value) override { m_caption = value; }
    std::int32_t PreferredWidth() override { return m_preferredWidth; }
    void SetPreferredWidth(std::int32_t value) override { m_preferredWidth = value; }
    std::int32_t PreferredHeight() override { return m_preferredHeight; }
    void SetPreferredHeight(std::int32_t value) override { m_preferredHeight = value; }
    std::int32_t PreferredDockState() override { return m_preferredDockState; }
    void SetPreferredDockState(std::int32_t value) override { m_preferredDockState = value; }

    bool GappingEnabled() override;
    std::int32_t GapSize() override;
    void EnableHealButton(bool bEnable) override;

    void Advise(IGapBarEvents* sink) override;
    void Unadvise(IGapBarEvents* sink) override;

    // Handlers of the bar's own controls.
    void UserControl_Initialize();
    void Check1_Click();
    // The toolbar has one button; which one was clicked does not matter.
    void tbarButtons_ButtonClick(std::int32_t Button);

    // Raises 91 once Qt has destroyed the widget (with the ribbon that held it).
    GapBarWidget& Widget() const;

  private:
    void ConnectControls();

    platform::Ref<platform::IErrorReporter> m_errorReporter;
    platform::Ref<platform::IScreen> m_screen;
    std::string m_caption;
    std::int32_t m_preferredWidth = 0;
    std::int32_t m_preferredHeight = 0;
    std::int32_t m_preferredDockState = 0;
    std::vector<IGapBarEvents*> m_sinks;
    QPointer<GapBarWidget> m_widget;
};

}  // namespace morvane
