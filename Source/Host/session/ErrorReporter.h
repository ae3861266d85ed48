#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/HostServices.h"

namespace morvane::host {

using platform::ErrorReport;

// "procedure: error number (source): description", on one line.
std::string ReportLine(const ErrorReport& report);

// Keeps every report; echoes each as one line when given a stream.
class ErrorReporter final : public platform::IErrorReporter {
  public:
    explicit ErrorReporter(std::ostream* echo = nullptr) : m_echo(echo) {}

    void ReportError(const std::string& source, const std::string& description,
                     const std::string& helpFile, std::int32_t helpContext, std::int32_t number,
                     const std::string& procedure, std::int32_t style, std::int32_t reserved1,
                     std::int32_t reserved2) override;

    const std::vector<ErrorReport>& Reports() const { return m_reports; }

  private:
    std::ostream* m_echo;
    std::vector<ErrorReport> m_reports;
};

}  // namespace morvane::host
