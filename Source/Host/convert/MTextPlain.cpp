#include "Host/convert/MTextPlain.h"

#include <cstring>

namespace morvane::host {

std::string MTextPlain(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            continue;
        }
        if (c != '\\' || i + 1 == text.size()) {
            plain += c;
            continue;
        }
        const char code = text[++i];
        if (code == 'P' || code == 'X') {
            plain += '\n';
        } else if (code == '~') {
            plain += ' ';
        } else if (code == '\\' || code == '{' || code == '}') {
            plain += code;
        } else if (code == 'S') {
            // \Sa^b; or \Sa/b; or \Sa#b; stacks a over b.
            const std::size_t end = text.find(';', i);
            for (std::size_t k = i + 1; k < std::min(end, text.size()); ++k) {
                plain += text[k] == '^' || text[k] == '#' ? '/' : text[k];
            }
            i = end == std::string::npos ? text.size() : end;
        } else if (std::strchr("LlOoKkNn", code) == nullptr) {
            // A code with a value up to its semicolon: \f, \F, \H, \C, \c, \T, \Q, \W, \A, \p.
            const std::size_t end = text.find(';', i);
            i = end == std::string::npos ? text.size() : end;
        }
    }
    return plain;
}

}  // namespace morvane::host
