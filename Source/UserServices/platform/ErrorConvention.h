#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/AutomationError.h"
#include "platform/HostServices.h"

namespace morvane::platform {

// The style and the two reserved Longs passed with every report.
inline constexpr std::int32_t kReportStyle = 48;

// Reports one error to the host's reporter with the nine arguments in order.
void ReportToHost(IErrorReporter& reporter, const AutomationError& error,
                  const std::string& procedure);

// Turns whatever was thrown into the automation error it stands for.
AutomationError AsAutomationError(std::exception_ptr thrown);

// A procedure's one error handler: runs the body; on an error reports it under the
// procedure text (read when the error is caught, so a text that changes as the body
// goes on is reported as it stands then) and returns false. True when the body
// ran to its end. The text is taken as given, a literal or a string, and made a string
// only for a report: a scan guards a call for every crossing.
template <class Procedure, class Body>
bool Guard(IErrorReporter& reporter, const Procedure& procedure, Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ReportToHost(reporter, AsAutomationError(std::current_exception()), procedure);
        return false;
    }
}

// The same for a function: its result, or `fallback` after a reported error.
template <class Result, class Procedure, class Body>
Result GuardResult(IErrorReporter& reporter, const Procedure& procedure, Result fallback,
                   Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportToHost(reporter, AsAutomationError(std::current_exception()), procedure);
        return fallback;
    }
}

// Runs one step of a procedure whose steps all run whatever fails before them:
// a failing step is passed over without a report. True when the step succeeded.
template <class Step>
bool Attempt(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace morvane::platform
