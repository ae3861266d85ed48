#pragma once

#include <cstdint>
#include <functional>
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

// The host's message box: each message is kept (and echoed when given a stream). In
// the program nobody is there to press a button, so it is answered with OK; an editor
// sets a presenter that shows it to the user and answers what the user pressed.
class MessageBox final : public platform::IMessageBox {
  public:
    static constexpr std::int32_t kOk = 1;
    using Presenter = std::function<std::int32_t(const ShownMessage&)>;

    explicit MessageBox(std::ostream* echo = nullptr) : m_echo(echo) {}

    void SetPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    std::int32_t Show(const std::string& text, std::int32_t style,
                      const std::string& title) override;

    const std::vector<ShownMessage>& Shown() const { return m_shown; }

  private:
    std::ostream* m_echo;
    std::vector<ShownMessage> m_shown;
    Presenter m_presenter;
};

}  // namespace morvane::host
