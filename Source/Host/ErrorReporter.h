#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/HostServices.h"

namespace morvane::host {

// One ReportError call with its nine arguments.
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
};

// "procedure: error number (source): description", on one line.
std::string ReportLine(const ErrorReport& report);

// Keeps every report; echoes each as one line when given a stream.
class ErrorReporter final : public platform::IErrorReporter {
  public:
    explicit ErrorReporter(std::ostream* echo = nullptr) : m_echo(echo) {}

    void ReportError(const std::string& source, const std::string& description,
                     std::string& helpFile, std::int32_t& helpContext, std::int32_t& number,
                     std::string& procedure, std::int32_t style, std::int32_t reserved1,
                     std::int32_t reserved2) override;

    const std::vector<ErrorReport>& Reports() const { return m_reports; }

  private:
    std::ostream* m_echo;
    std::vector<ErrorReport> m_reports;
};

}  // namespace morvane::host
