/*
 * Takes pointer clicks and moves from the host and passes them to the sited sink. The public Click
 * and Move overloads run through Deliver, which checks the position, stores it, settles the
 * located object and then calls the sink. EventBoundary surrounds these steps, so a throw at one
 * of them skips the rest and is reported.
 */
#include "Engine/MouseControl.h"

#include <utility>

#include "Engine/EngineError.h"

namespace morvane::engine {

MouseControl::MouseControl(platform::Ref<Application> application,
                           platform::Ref<platform::IErrorReporter> reporter)
    : m_application(std::move(application)), m_boundary(std::move(reporter)) {
    // An empty reporter has already raised by now, since m_boundary is built before this body
    // runs.
    if (!m_application) {
        RaiseEngineError(EngineError::ObjectNotSet,
                         "The mouse control needs the engine application");
    }
}

void MouseControl::SetLocateTolerance(double pixels) {
    RequireFinite(pixels, "The locate tolerance");
    if (pixels < 0.0) {
        RaiseEngineError(EngineError::InvalidArgument, "The locate tolerance cannot be negative");
    }
    m_tolerancePixels = pixels;
}

platform::Ref<platform::Object> MouseControl::Locate(double x, double y) {
    // At 0.25 units per pixel, the default 5 pixels give a tolerance of 1.25 model units.
    const double tolerance = m_tolerancePixels * m_application->EngineWindow()->UnitsPerPixel();
    return m_application->EngineDocument()->EngineSheet()->Locate(x, y, tolerance);
}

void MouseControl::Click(std::int16_t button, double x, double y) {
    Deliver(Event::Click, button, x, y, Locating::ByEngine, nullptr);
}

void MouseControl::Click(std::int16_t button, double x, double y,
                         const platform::Ref<platform::Object>& located) {
    Deliver(Event::Click, button, x, y, Locating::ByCaller, located);
}

void MouseControl::Move(double x, double y) {
    Deliver(Event::Move, 0, x, y, Locating::ByEngine, nullptr);
}

void MouseControl::Move(double x, double y, const platform::Ref<platform::Object>& located) {
    Deliver(Event::Move, 0, x, y, Locating::ByCaller, located);
}

void MouseControl::Deliver(Event event, std::int16_t button, double x, double y, Locating locating,
                           const platform::Ref<platform::Object>& named) {
    const char* procedure =
        event == Event::Click ? "MouseControl::MouseClick" : "MouseControl::MouseMove";
    m_boundary.Deliver(procedure, [&] {
        RequireFinite(x, "The pointer's x");
        RequireFinite(y, "The pointer's y");
        // Stored before locating, so the new position is kept even when locating or the sink
        // throws.
        m_pointerX = x;
        m_pointerY = y;
        // Done even with no sink sited, so a failure to locate is still reported.
        const platform::Ref<platform::Object> located =
            locating == Locating::ByEngine ? Locate(x, y) : named;
        if (m_sink == nullptr) {
            return;
        }
        if (event == Event::Click) {
            m_sink->MouseClick(button, 0, x, y, 0, nullptr, 0, located);
        } else {
            m_sink->MouseMove(button, 0, x, y, 0, nullptr, 0, located);
        }
    });
}

}  // namespace morvane::engine
