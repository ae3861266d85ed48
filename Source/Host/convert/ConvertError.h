#pragma once

#include <stdexcept>

namespace morvane::host {

// A foreign file that cannot be turned into a drawing. The message names the file and,
// where there is one, the entity or the line.
class ConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace morvane::host
