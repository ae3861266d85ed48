#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/HostServices.h"
#include "platform/IGapBar.h"
#include "support/RecordingReporter.h"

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
