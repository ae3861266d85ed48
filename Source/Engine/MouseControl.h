#pragma once

#include <cstdint>

#include "Engine/Application.h"
#include "Engine/EventBoundary.h"
#include "platform/Controls.h"
#include "platform/HostServices.h"

namespace morvane::engine {

inline constexpr double kDefaultLocateTolerancePixels = 5.0;

// The mouse control sited on a command. The host delivers clicks and moves at model
// positions; the pointer position is updated before the event goes to the sink.
// The located object is either named by the caller (or none) or found on the
// active sheet: the nearest object within the locate tolerance, given in pixels
// and converted with the active window's zoom.
class MouseControl final : public platform::IMouseControl {
  public:
    // Raises ObjectNotSet for an empty application or reporter.
    MouseControl(platform::Ref<Application> application,
                 platform::Ref<platform::IErrorReporter> reporter);

    double PointerX() override { return m_pointerX; }
    double PointerY() override { return m_pointerY; }
    void SetLocateHighlight(bool on) override { m_highlight = on; }
    void Site(platform::IMouseControlEvents* sink) override { m_sink = sink; }

    bool LocateHighlight() const { return m_highlight; }
    double LocateTolerance() const { return m_tolerancePixels; }
    // Refuses a tolerance that is negative or not finite.
    void SetLocateTolerance(double pixels);

    // The object under (x, y), or empty.
    platform::Ref<platform::Object> Locate(double x, double y);

    // Deliver MouseClick and MouseMove (button 0 for a move) with shift 0. Nothing
    // thrown by the sink, nor by locating, leaves these; it is reported as
    // "MouseControl::MouseClick" or "MouseControl::MouseMove".
    void Click(std::int16_t button, double x, double y);
    void Click(std::int16_t button, double x, double y,
               const platform::Ref<platform::Object>& located);
    void Move(double x, double y);
    void Move(double x, double y, const platform::Ref<platform::Object>& located);

  private:
    enum class Event { Click, Move };
    enum class Locating { ByEngine, ByCaller };
    void Deliver(Event event, std::int16_t button, double x, double y, Locating locating,
                 const platform::Ref<platform::Object>& named);

    platform::Ref<Application> m_application;
    double m_pointerX = 0.0;
    double m_pointerY = 0.0;
    bool m_highlight = true;
    double m_tolerancePixels = kDefaultLocateTolerancePixels;
    platform::IMouseControlEvents* m_sink = nullptr;
    EventBoundary m_boundary;
};

}  // namespace morvane::engine
