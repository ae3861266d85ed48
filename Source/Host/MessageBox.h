#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/HostServices.h"

namespace morvane::host {

struct ShownMessage {
    std::string title;
    std::string text;
    std::int32_t style = 0;
};

// The program's message box: nobody is there to press a button, so each message is
// kept (and echoed when given a stream) and answered with OK.
class MessageBox final : public platform::IMessageBox {
  public:
    static constexpr std::int32_t kOk = 1;

    explicit MessageBox(std::ostream* echo = nullptr) : m_echo(echo) {}

    std::int32_t Show(const std::string& text, std::int32_t style,
                      const std::string& title) override;

    const std::vector<ShownMessage>& Shown() const { return m_shown; }

  private:
    std::ostream* m_echo;
    std::vector<ShownMessage> m_shown;
};

}  // namespace morvane::host
