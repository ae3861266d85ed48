/*
 * Takes the place of an error reporter and only appends to a public list, so a test can read the
 * number, order and fields of the reports afterwards.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/HostServices.h"

namespace morvane::test {

// Keeps every report it is given, without a journal.
class RecordingReporter final : public platform::IErrorReporter {
  public:
    void ReportError(const std::string& source, const std::string& description,
                     const std::string& helpFile, std::int32_t helpContext, std::int32_t number,
                     const std::string& procedure, std::int32_t style, std::int32_t reserved1,
                     std::int32_t reserved2) override {
        // The values are matched by position, so their order must follow ErrorReport.
        reports.push_back({source, description, helpFile, helpContext, number, procedure, style,
                           reserved1, reserved2});
    }

    std::vector<platform::ErrorReport> reports;
};

}  // namespace morvane::test
