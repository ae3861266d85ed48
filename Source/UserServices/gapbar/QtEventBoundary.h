#pragma once

#include <string>
#include <utility>

#include "platform/ErrorConvention.h"
#include "platform/HostServices.h"

namespace morvane {

// Where a Qt signal enters the bar: nothing thrown may go on into Qt's event loop.
// A failure is reported under the handler's name; should the report itself fail,
// the failure is logged through Qt instead.
void LogUnreportedFailure(const std::string& procedure);

template <class Handler>
void AtQtBoundary(platform::IErrorReporter& reporter, const std::string& procedure,
                  Handler&& handler) noexcept {
    try {
        platform::Guard(reporter, procedure, std::forward<Handler>(handler));
    } catch (...) {
        LogUnreportedFailure(procedure);
    }
}

}  // namespace morvane
