/*
 * Turns a caught exception into an AutomationError and passes an error's fields to the host's
 * reporter, the order in which the guard templates use the two.
 */
#include "platform/ErrorConvention.h"

namespace morvane::platform {

void ReportToHost(IErrorReporter& reporter, const AutomationError& error,
                  const std::string& procedure) {
    reporter.ReportError(error.Source(), error.Description(), error.HelpFile(), error.HelpContext(),
                         error.Number(), procedure, kReportStyle, 0, 0);
}

AutomationError AsAutomationError(std::exception_ptr thrown) {
    try {
        // Rethrown so that the catch clauses can sort it by type; thrown must not be null.
        // AutomationError comes before its base std::exception, or its number and source would be
        // lost.
        std::rethrow_exception(thrown);
    } catch (const AutomationError& error) {
        return error;
    } catch (const std::exception& error) {
        return AutomationError(static_cast<std::int32_t>(ErrorNumber::AutomationFailure),
                               kErrorSource, error.what());
    } catch (...) {
        return AutomationError(static_cast<std::int32_t>(ErrorNumber::AutomationFailure),
                               kErrorSource, DescriptionOf(ErrorNumber::AutomationFailure));
    }
}

}  // namespace morvane::platform
