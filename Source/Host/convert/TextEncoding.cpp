/*
 * Turns text of uncertain encoding into UTF-8, and lowers ASCII capitals. The whole text is tested
 * as UTF-8 first; one ill-formed sequence anywhere sends all of it through the byte-by-byte path,
 * where a byte that iconv refuses is encoded by hand.
 */
#include "Host/convert/TextEncoding.h"

#include <iconv.h>
#include <simdjson.h>

#include <algorithm>
#include <cctype>

namespace morvane::host {

namespace {

// A conversion of glibc's, closed when done; none where it is not installed.
class Conversion {
  public:
    Conversion(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Conversion() {
        if (Usable()) {
            iconv_close(m_handle);
        }
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // Whether `byte` converts, appending what it becomes.
    bool Append(char byte, std::string& out) {
        char* from = &byte;
        std::size_t left = 1;
        // Four bytes hold the longest UTF-8 character.
        char converted[4];
        char* to = converted;
        std::size_t room = sizeof converted;
        // When iconv_open failed, this is false for every byte, so the caller's fallback then
        // reads the whole text as Latin-1.
        if (!Usable() ||
            iconv(m_handle, &from, &left, &to, &room) == static_cast<std::size_t>(-1)) {
            return false;
        }
        out.append(converted, to);
        return true;
    }

  private:
    bool Usable() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    iconv_t m_handle;
};

void AppendLatin1(unsigned char byte, std::string& out) {
    if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else {
        // A Latin-1 byte equals its code point, so two UTF-8 bytes suffice: 0xE9 gives 0xC0 | 3 =
        // 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
}

}  // namespace

std::string Utf8FromWindows1252(const std::string& text) {
    if (simdjson::validate_utf8(text.data(), text.size())) {
        return text;
    }
    Conversion windows1252("UTF-8", "WINDOWS-1252");
    std::string out;
    for (const char byte : text) {
        if (!windows1252.Append(byte, out)) {
            AppendLatin1(static_cast<unsigned char>(byte), out);
        }
    }
    return out;
}

std::string AsciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace morvane::host
