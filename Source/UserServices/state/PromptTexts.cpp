/*
 * Gives the status text for a prompt by using the enumerator's value as an index into a fixed
 * array.
 */
#include "state/PromptTexts.h"

#include <array>

namespace morvane {

const std::string& PromptText(Prompt prompt) {
    // The texts stand in the order of Prompt's enumerators: Prompt::Blank has value 3 and gets the
    // single space. The array is static, so the returned reference outlives the call.
    static const std::array<std::string, 9> kTexts{
        "Left click to select a connection or Right click to exit",
        "Left click to place a gap or Right click to change connection",
        "Left click to place a Gap or Right click to change connection",
        " ",
        "Left click to gap or Right click to change connection",
        "Left click to heal or Right click to change connection",
        "No intersecting connection, try using manual gapping",
        "Left click to begin manual gap or Right click to change connection",
        "Left click to complete manual gap or Right click to change connection",
    };
    return kTexts.at(static_cast<std::size_t>(prompt));
}

}  // namespace morvane
