/*
 * Converts between an MvGuid and its braced text. Parsing moves one position through the text from
 * left to right, with ReadHex and Expect each stepping past what they accept, and the first
 * mismatch ends it with no result.
 */
#include "library/registry/GuidText.h"

#include <cctype>
#include <cstdio>

namespace morvane::registry {

namespace {

std::optional<unsigned> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    // The cast matters: tolower is undefined for a negative char other than EOF.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') {
        return static_cast<unsigned>(lower - 'a' + 10);
    }
    return std::nullopt;
}

// Reads `digits` hex digits from text at position, moving on past them.
std::optional<std::uint32_t> ReadHex(std::string_view text, std::size_t& position, int digits) {
    // Each digit shifts the value by four bits: "1F" gives 1, then 1 * 16 + 15 = 31. More than
    // eight digits would overflow the 32 bits.
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i, ++position) {
        if (position >= text.size()) {
            return std::nullopt;
        }
        const auto digit = HexDigit(text[position]);
        if (!digit) {
            return std::nullopt;
        }
        value = value * 16 + *digit;
    }
    return value;
}

// Moves on only when the character matches, and answers false at the end of the text.
bool Expect(std::string_view text, std::size_t& position, char c) {
    if (position < text.size() && text[position] == c) {
        ++position;
        return true;
    }
    return false;
}

}  // namespace

std::string GuidText(const MvGuid& guid) {
    // 32 digits, 4 hyphens and 2 braces make 38 characters, plus the terminator.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid.data1, guid.data2, guid.data3, guid.data4[0], guid.data4[1], guid.data4[2],
                  guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
    return text;
}

std::optional<MvGuid> ParseGuid(std::string_view text) {
    MvGuid guid{};
    std::size_t position = 0;
    if (!Expect(text, position, '{')) {
        return std::nullopt;
    }
    const auto data1 = ReadHex(text, position, 8);
    if (!data1 || !Expect(text, position, '-')) {
        return std::nullopt;
    }
    const auto data2 = ReadHex(text, position, 4);
    if (!data2 || !Expect(text, position, '-')) {
        return std::nullopt;
    }
    const auto data3 = ReadHex(text, position, 4);
    if (!data3 || !Expect(text, position, '-')) {
        return std::nullopt;
    }
    guid.data1 = *data1;
    guid.data2 = static_cast<std::uint16_t>(*data2);
    guid.data3 = static_cast<std::uint16_t>(*data3);
    for (int i = 0; i < 8; ++i) {
        // The last hyphen falls after the second of the eight bytes, which gives the groups of 4
        // and 12 digits.
        if (i == 2 && !Expect(text, position, '-')) {
            return std::nullopt;
        }
        const auto byte = ReadHex(text, position, 2);
        if (!byte) {
            return std::nullopt;
        }
        guid.data4[i] = static_cast<std::uint8_t>(*byte);
    }
    // Text after the closing brace is refused, even a single space.
    if (!Expect(text, position, '}') || position != text.size()) {
        return std::nullopt;
    }
    return guid;
}

}  // namespace morvane::registry
