#include "Batch/GapRule.h"

#include <cmath>

namespace morvane::batch {

namespace {

// |sin| of the direction's angle with the x axis: 0 horizontal, 1 vertical. Along an
// axis hypot is exactly the magnitude of the other coordinate, so the root is skipped
// there with the very same answer.
double Steepness(engine::Point direction) {
    if (direction.y == 0.0 && direction.x != 0.0) {
        return 0.0;
    }
    if (direction.x == 0.0 && direction.y != 0.0) {
        return 1.0;
    }
    return std::fabs(direction.y) / std::hypot(direction.x, direction.y);
}

}  // namespace

std::optional<GapRule> GapRuleNamed(std::string_view name) {
    if (name == "horizontal") {
        return GapRule::Horizontal;
    }
    if (name == "vertical") {
        return GapRule::Vertical;
    }
    if (name == "later") {
        return GapRule::Later;
    }
    return std::nullopt;
}

Interrupted PickInterrupted(GapRule rule, engine::Point earlier, engine::Point later) {
    const double first = Steepness(earlier);
    const double second = Steepness(later);
    switch (rule) {
        case GapRule::Horizontal:
            return first < second ? Interrupted::Earlier : Interrupted::Later;
        case GapRule::Vertical:
            return first > second ? Interrupted::Earlier : Interrupted::Later;
        case GapRule::Later:
            break;
    }
    return Interrupted::Later;
}

}  // namespace morvane::batch
