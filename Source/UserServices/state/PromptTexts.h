#pragma once

#include <string>

namespace morvane {

// Every status prompt the command writes.
enum class Prompt {
    SelectConnection,
    PlaceGapAfterActivation,
    PlaceGapAfterClick,
    Blank,
    Gap,
    Heal,
    NoIntersection,
    BeginManualGap,
    CompleteManualGap,
};

const std::string& PromptText(Prompt prompt);

}  // namespace morvane
