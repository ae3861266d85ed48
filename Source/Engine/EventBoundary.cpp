/*
 * Ends the path of an exception thrown by an event handler: it becomes an automation error for the
 * host's reporter, with standard error as the fallback.
 */
#include "Engine/EventBoundary.h"

#include <exception>
#include <iostream>
#include <utility>

#include "Engine/EngineError.h"
#include "platform/ErrorConvention.h"

namespace morvane::engine {

EventBoundary::EventBoundary(platform::Ref<platform::IErrorReporter> reporter)
    : m_reporter(std::move(reporter)) {
    if (!m_reporter) {
        RaiseEngineError(EngineError::ObjectNotSet, "A control needs an error reporter");
    }
}

// Must be called inside a catch block, as Deliver does, because it reads the exception in flight.
void EventBoundary::Report(const std::string& procedure) noexcept {
    try {
        platform::ReportToHost(*m_reporter, platform::AsAutomationError(std::current_exception()),
                               procedure);
    } catch (...) {
        // The reporter failed too: standard error is the last place left to tell.
        try {
            // In this handler current_exception is what the reporting threw, not what the event
            // handler threw.
            const platform::AutomationError error =
                platform::AsAutomationError(std::current_exception());
            std::cerr << procedure << ": the error reporter failed: " << error.Description()
                      << '\n';
        } catch (...) {
            std::cerr << procedure << ": the error reporter failed\n";
        }
    }
}

}  // namespace morvane::engine
