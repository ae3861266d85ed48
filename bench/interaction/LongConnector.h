#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Application.h"
#include "Engine/CommandControl.h"
#include "Engine/MouseControl.h"
#include "Host/records/GapStore.h"
#include "Host/session/ErrorReporter.h"
#include "PlainDrawing.h"
#include "command/Gapping.h"

namespace morvane::bench {

// A connector of 10,000 vertices, a gentle wave along x, crossed by 1,000 vertical
// lines, every other crossing gapped (500 gaps); the gapping command bound to it on
// the real engine, with a bar that answers a fixed gap size.
class LongConnector {
  public:
    static constexpr std::int32_t kVertices = 10'000;
    static constexpr std::int32_t kCrossings = 1'000;

    LongConnector();

    void UseSize(std::int32_t size);
    // Pointers near crossings, gapped and not, spread along the connector.
    const std::vector<engine::Point>& Sample() const { return m_sample; }
    const PlainDrawing& Data() const { return m_plain; }

    engine::MouseControl& Mouse() { return *m_mouse; }
    Gapping& Command() { return *m_command; }
    const host::ErrorReporter& Errors() const { return *m_reporter; }
    const engine::DynamicDisplay& Display() const { return *m_application->EngineDisplay(); }
    const host::GapStore& Store() const { return *m_store; }

  private:
    class Bar;

    PlainDrawing m_plain;
    std::vector<engine::Point> m_sample;
    platform::Ref<engine::Application> m_application;
    platform::Ref<host::ErrorReporter> m_reporter;
    platform::Ref<host::GapStore> m_store;
    platform::Ref<Bar> m_bar;
    platform::Ref<engine::MouseControl> m_mouse;
    platform::Ref<engine::CommandControl> m_commandControl;
    std::unique_ptr<Gapping> m_command;
};

}  // namespace morvane::bench
