/*
 * Keeps each message before echoing it, flushed at once, and answers OK without waiting, whatever
 * the style asks.
 */
#include "Host/MessageBox.h"

namespace morvane::host {

std::int32_t MessageBox::Show(const std::string& text, std::int32_t style,
                              const std::string& title) {
    m_shown.push_back(ShownMessage{title, text, style});
    if (m_echo != nullptr) {
        *m_echo << title << ": " << text << '\n' << std::flush;
    }
    return kOk;
}

}  // namespace morvane::host
