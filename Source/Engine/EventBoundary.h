#pragma once

#include <string>

#include "platform/HostServices.h"
#include "platform/Object.h"

namespace morvane::engine {

// Where the engine delivers an event to a sited control: whatever the handler
// throws is reported to the error reporter under the event's name and goes no
// further. A reporter that fails itself is told on standard error.
class EventBoundary {
  public:
    // Raises ObjectNotSet for an empty reporter.
    explicit EventBoundary(platform::Ref<platform::IErrorReporter> reporter);

    template <class Handler>
    void Deliver(const std::string& procedure, Handler&& handler) noexcept {
        try {
            handler();
        } catch (...) {
            Report(procedure);
        }
    }

  private:
    void Report(const std::string& procedure) noexcept;

    platform::Ref<platform::IErrorReporter> m_reporter;
};

}  // namespace morvane::engine
