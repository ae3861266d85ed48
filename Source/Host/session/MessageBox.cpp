#include "Host/session/MessageBox.h"

namespace morvane::host {

std::int32_t MessageBox::Show(const std::string& text, std::int32_t style,
                              const std::string& title) {
    m_shown.push_back(ShownMessage{title, text, style});
    if (m_echo != nullptr) {
        *m_echo << title << ": " << text << '\n' << std::flush;
    }
    // A copy, since the presenter may run an event loop in which more messages arrive.
    return m_presenter ? m_presenter(ShownMessage(m_shown.back())) : kOk;
}

}  // namespace morvane::host
