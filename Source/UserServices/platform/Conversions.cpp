/*
 * Rounds under a temporarily set rounding mode and checks the range before narrowing.
 */
#include "platform/Conversions.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace morvane::platform {

std::int32_t ToLong(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    // Negated so that NaN, which fails both comparisons, raises too; 2147483647.5 rounds to
    // 2147483648 and raises.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        Raise(ErrorNumber::Overflow);
    }
    return static_cast<std::int32_t>(rounded);
}

void RaiseSubscriptOutOfRange() {
    Raise(ErrorNumber::SubscriptOutOfRange);
}

}  // namespace morvane::platform
