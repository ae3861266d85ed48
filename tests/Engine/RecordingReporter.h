/*
 * Records error reports in the order they arrive, so that a test can inspect them after the call
 * that raised them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/HostServices.h"

namespace morvane::engine::test {

// Keeps every report it is given.
class RecordingReporter final : public platform::IErrorReporter {
  public:
    // Holds its own copies of the strings, so it outlives the call's arguments.
    struct Report {
        std::string source;
        std::string description;
        std::int32_t number;
        std::string procedure;
    };

    // The unnamed arguments are ignored, and those passed by reference are left unchanged.
    void ReportError(const std::string& source, const std::string& description, std::string&,
                     std::int32_t&, std::int32_t& number, std::string& procedure, std::int32_t,
                     std::int32_t, std::int32_t) override {
        reports.push_back({source, description, number, procedure});
    }

    std::vector<Report> reports;
};

}  // namespace morvane::engine::test
