#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/HostServices.h"
#include "platform/IGapBar.h"

namespace morvane::test {

// A screen with fixed factors; each axis may be told to raise once it has answered
// a number of reads.
class FakeScreen final : public platform::IScreen {
  public:
    static constexpr std::int32_t kScreenError = 5;

    FakeScreen(double twipsPerPixelX, double twipsPerPixelY)
        : m_x(twipsPerPixelX), m_y(twipsPerPixelY) {}

    void FailXAfter(int answers) { m_xAnswers = answers; }
    void FailYAfter(int answers) { m_yAnswers = answers; }

    double TwipsPerPixelX() override { return Answer(m_x, m_xAnswers); }
    double TwipsPerPixelY() override { return Answer(m_y, m_yAnswers); }

  private:
    static double Answer(double value, int& answersLeft);

    double m_x;
    double m_y;
    int m_xAnswers = std::numeric_limits<int>::max();
    int m_yAnswers = std::numeric_limits<int>::max();
};

class RecordingReporter final : public platform::IErrorReporter {
  public:
    void ReportError(const std::string& source, const std::string& description,
                     const std::string& helpFile, std::int32_t helpContext, std::int32_t number,
                     const std::string& procedure, std::int32_t style, std::int32_t reserved1,
                     std::int32_t reserved2) override {
        reports.push_back({source, description, helpFile, helpContext, number, procedure, style,
                           reserved1, reserved2});
    }

    std::vector<platform::ErrorReport> reports;
};

// Counts HealAllGaps and runs what the test gives it each time.
class RecordingSink final : public IGapBarEvents {
  public:
    void HealAllGaps() override {
        ++heals;
        if (onHeal) {
            onHeal();
        }
    }

    int heals = 0;
    std::function<void()> onHeal;
};

}  // namespace morvane::test
