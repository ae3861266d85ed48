/*
 * Implements the engine side that a command talks to: coordinates, a textual preview, the ribbon
 * bar lookup and event delivery. Preview items gather as text until Clear, and Refresh writes them
 * all out. Commands receive events through sinks held as plain pointers, so a sink must stay alive
 * while it is sited.
 */
#include "engine/Application.h"

#include <stdexcept>

namespace embed {

void Window::PixelToModel(std::int32_t px, std::int32_t py, double& x, double& y) {
    x = m_origin.x + px * m_scale;
    // Pixel rows grow downward while model y grows upward, hence the minus: with origin (0, 10)
    // and scale 0.5, pixel (4, 6) becomes (2, 7).
    y = m_origin.y - py * m_scale;
}

void DynamicDisplay::Refresh() {
    m_out << "preview:\n";
    for (const std::string& item : m_items) {
        m_out << "  " << item << "\n";
    }
}

void DynamicDisplay::Add(const Ref<Object>& geometry, std::int32_t& style, std::int32_t mode,
                         std::int32_t) {
    const auto* shown = dynamic_cast<const Describable*>(geometry.get());
    if (shown == nullptr) {
        throw std::invalid_argument("the display cannot show this geometry");
    }
    // The geometry is described now, so later changes to it don't alter the stored line.
    m_items.push_back(shown->Describe() + " (style " + std::to_string(style) + ", mode " +
                      std::to_string(mode) + ")");
}

void DynamicDisplay::AddPicture(double x, double y, const Ref<platform::Picture>& picture,
                                std::int32_t) {
    m_items.push_back("picture " + std::to_string(picture->Number()) + " at " + Text(XY{x, y}));
}

Ref<platform::IRibbonControl> RibbonControls::Item(std::int16_t index) {
    // Controls are numbered from 1, so index 0 throws too.
    if (index != 1) {
        throw std::out_of_range("the bar has no control " + std::to_string(index));
    }
    return m_only;
}

void RibbonBars::Place(Ref<Object> hosted) {
    m_gapping = std::make_shared<RibbonBar>(
        std::make_shared<RibbonControls>(std::make_shared<RibbonControl>(std::move(hosted))));
}

Ref<platform::IRibbonBar> RibbonBars::Item(const std::string& key) {
    // Until Place has run, even the right key throws.
    if (key != platform::kGappingRibbonBar || !m_gapping) {
        throw std::out_of_range("no ribbon bar \"" + key + "\"");
    }
    return m_gapping;
}

EngineApplication::EngineApplication(Ref<Document> document, Ref<Window> window,
                                     Ref<embed::DynamicDisplay> display)
    : m_document(std::move(document)),
      m_window(std::move(window)),
      m_display(std::move(display)),
      m_factory(std::make_shared<embed::GeometryFactory>()),
      m_bars(std::make_shared<embed::RibbonBars>()) {}

void CommandControl::RaiseInitialize() {
    if (m_sink != nullptr) {
        m_sink->Initialize();
    }
}

void CommandControl::RaiseTerminate() {
    if (m_sink != nullptr) {
        m_sink->Terminate();
    }
}

void MouseControl::Click(std::int16_t button, XY at, const Ref<Object>& located) {
    // The pointer is stored before the sink is called, so a handler reading PointerX or PointerY
    // gets this event's position.
    m_pointer = at;
    if (m_sink != nullptr) {
        m_sink->MouseClick(button, 0, at.x, at.y, 0, nullptr, 0, located);
    }
}

void MouseControl::Move(XY at, const Ref<Object>& located) {
    m_pointer = at;
    if (m_sink != nullptr) {
        m_sink->MouseMove(0, 0, at.x, at.y, 0, nullptr, 0, located);
    }
}

}  // namespace embed
