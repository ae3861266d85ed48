#pragma once

#include <stdexcept>
#include <string>

#include "library/ComServer.h"

namespace morvane::loader {

// A server library that cannot be loaded, or an entry point or object that failed,
// with the library's own text where it gave one.
class ServerError : public std::runtime_error {
  public:
    ServerError(const std::string& message, MvResult result)
        : std::runtime_error(message), m_result(result) {}

    MvResult Result() const { return m_result; }

  private:
    MvResult m_result;
};

// "0x80004005": how a result code is written in messages.
std::string ResultText(MvResult result);

}  // namespace morvane::loader
