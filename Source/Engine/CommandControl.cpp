/*
 * Passes the host's Initialize and Terminate to the sited sink through one error boundary. The
 * sink is a plain pointer that is not owned, so whoever sites it must site another or null before
 * it is destroyed.
 */
#include "Engine/CommandControl.h"

#include <utility>

namespace morvane::engine {

CommandControl::CommandControl(platform::Ref<platform::Object> hostApplication,
                               platform::Ref<platform::IErrorReporter> reporter)
    : m_application(std::move(hostApplication)), m_boundary(std::move(reporter)) {}

void CommandControl::SetCommand(const platform::Ref<platform::Object>& command) {
    m_command = command;
}

void CommandControl::RaiseInitialize() {
    m_boundary.Deliver("CommandControl::Initialize", [&] {
        if (m_sink != nullptr) {
            m_sink->Initialize();
        }
    });
}

void CommandControl::RaiseTerminate() {
    m_boundary.Deliver("CommandControl::Terminate", [&] {
        if (m_sink != nullptr) {
            m_sink->Terminate();
        }
    });
}

}  // namespace morvane::engine
