#pragma once

#include <cstdint>
#include <vector>

#include "platform/AutomationError.h"

namespace morvane::platform {

// A Double to a Long: to the nearest integer, halves to the even neighbour;
// out of range (or not a number) raises 6.
std::int32_t ToLong(double value);

// Raises 9; kept out of line so that ElementAt stays small enough to inline into loops
// over thousands of elements.
[[noreturn]] void RaiseSubscriptOutOfRange();

// Element i of an array, raising 9 outside its bounds.
template <class T>
const T& ElementAt(const std::vector<T>& array, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(array.size())) {
        RaiseSubscriptOutOfRange();
    }
    return array[static_cast<std::size_t>(index)];
}

}  // namespace morvane::platform
