/*
 * Stores the reports that controls send to the host and formats them for reading. ReportError
 * keeps the report first, then writes ReportLine of the kept copy to the echo stream if there is
 * one.
 */
#include "Host/session/ErrorReporter.h"

namespace morvane::host {

namespace {

// A description may hold line breaks; the line must stay one line.
std::string OneLine(std::string text) {
    // Each break becomes its own space, so "\r\n" leaves two.
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

std::string ReportLine(const ErrorReport& report) {
    return OneLine(report.procedure + ": error " + std::to_string(report.number) + " (" +
                   report.source + "): " + report.description);
}

void ErrorReporter::ReportError(const std::string& source, const std::string& description,
                                const std::string& helpFile, std::int32_t helpContext,
                                std::int32_t number, const std::string& procedure,
                                std::int32_t style, std::int32_t reserved1,
                                std::int32_t reserved2) {
    // The description is kept with its line breaks; only the echoed line is flattened.
    m_reports.push_back(ErrorReport{source, description, helpFile, helpContext, number, procedure,
                                    style, reserved1, reserved2});
    if (m_echo != nullptr) {
        *m_echo << ReportLine(m_reports.back()) << '\n' << std::flush;
    }
}

}  // namespace morvane::host
