#pragma once

#include <optional>
#include <string_view>

#include "Engine/Point.h"

// Which of two crossing connectors is interrupted.
namespace morvane::batch {

enum class GapRule {
    // The more horizontal of the two at the crossing; the later in the file of equals.
    Horizontal,
    // The more vertical of the two; the later in the file of equals.
    Vertical,
    // The later in the file.
    Later,
};

// "horizontal", "vertical" or "later"; nothing for any other text.
std::optional<GapRule> GapRuleNamed(std::string_view name);

enum class Interrupted { Earlier, Later };

// The connector that takes the gap, from the directions of the two at the crossing;
// `earlier` is the direction of the one that comes first in the file.
Interrupted PickInterrupted(GapRule rule, engine::Point earlier, engine::Point later);

}  // namespace morvane::batch
