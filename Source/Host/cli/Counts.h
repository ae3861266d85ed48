#pragma once

#include <cstddef>
#include <string>

namespace morvane::host {

// "1 crossing", "2 crossings": a count with the word that fits it.
inline std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace morvane::host
