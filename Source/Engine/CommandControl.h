#pragma once

#include "Engine/EventBoundary.h"
#include "platform/Controls.h"
#include "platform/HostServices.h"

namespace morvane::engine {

// The command control sited on a command: it answers the host application, keeps
// the host command and whether the command is over, and raises Initialize and
// Terminate on the host's behalf.
class CommandControl final : public platform::ICommandControl {
  public:
    // Raises ObjectNotSet for an empty reporter.
    CommandControl(platform::Ref<platform::Object> hostApplication,
                   platform::Ref<platform::IErrorReporter> reporter);

    platform::Ref<platform::Object> Application() override { return m_application; }
    void SetCommand(const platform::Ref<platform::Object>& command) override;
    void SetDone(bool done) override { m_done = done; }
    void Site(platform::ICommandControlEvents* sink) override { m_sink = sink; }

    const platform::Ref<platform::Object>& Command() const { return m_command; }
    bool Done() const { return m_done; }

    // Deliver the events to the sited sink (none: nothing happens). Nothing thrown
    // by the sink leaves these; it is reported as "CommandControl::Initialize" or
    // "CommandControl::Terminate".
    void RaiseInitialize();
    void RaiseTerminate();

  private:
    platform::Ref<platform::Object> m_application;
    platform::Ref<platform::Object> m_command;
    bool m_done = false;
    platform::ICommandControlEvents* m_sink = nullptr;
    EventBoundary m_boundary;
};

}  // namespace morvane::engine
