#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/AutomationError.h"
#include "support/HostServices.h"
#include "support/Journal.h"

namespace morvane::test {

inline constexpr std::int32_t Number(platform::ErrorNumber number) {
    return static_cast<std::int32_t>(number);
}

// The nine arguments the reporter gets for an error with this source.
inline fake::Report ReportOf(const std::string& source, platform::ErrorNumber number,
                             std::string procedure) {
    return {
        source, platform::DescriptionOf(number), "", 0, Number(number), std::move(procedure), 48, 0,
        0};
}

// A failure injected on the fake platform.
inline fake::Report FakeFailure(platform::ErrorNumber number, std::string procedure) {
    return ReportOf(fake::kFailureSource, number, std::move(procedure));
}

// An error raised with the library's own source: an empty reference, a missing
// member, an index that names nothing.
inline fake::Report Raised(platform::ErrorNumber number, std::string procedure) {
    return ReportOf(platform::kErrorSource, number, std::move(procedure));
}

}  // namespace morvane::test
