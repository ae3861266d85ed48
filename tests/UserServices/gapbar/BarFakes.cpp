/*
 * Answers a screen factor until its allowance of reads is used up, then raises kScreenError.
 */
#include "BarFakes.h"

#include "platform/AutomationError.h"

namespace morvane::test {

double FakeScreen::Answer(double value, int& answersLeft) {
    if (answersLeft <= 0) {
        platform::Raise(kScreenError, "FakeScreen", "The screen cannot be read");
    }
    --answersLeft;
    return value;
}

}  // namespace morvane::test
