#pragma once

#include <cstdint>
#include <string>

namespace morvane::platform {

// One ReportError call with its nine arguments, as a reporter keeps it.
struct ErrorReport {
    std::string source;
    std::string description;
    std::string helpFile;
    std::int32_t helpContext = 0;
    std::int32_t number = 0;
    std::string procedure;
    std::int32_t style = 0;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;

    bool operator==(const ErrorReport&) const = default;
};

}  // namespace morvane::platform
