/*
 * Splits the text of an ASCII DXF into groups of two lines, a code and a value, and notes how the
 * file spells line ends and codes. ReadDxfPairs makes one pass, with Line moving the position on,
 * and stops at the 0 EOF group. Text and Spell then serve a writer: Text copies ranges by the
 * offsets recorded in that pass, so it must be given the same text again, and Spell forms new
 * groups in the file's style.
 */
#include "Host/convert/DxfPairs.h"

#include <charconv>

#include "Host/convert/ConvertError.h"

namespace morvane::host {

namespace {

constexpr std::string_view kSpaces = " \t";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// Reads one line from `at`, its end taken off, and moves `at` past it.
std::string_view Line(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    const std::size_t newline = text.find('\n', start);
    std::size_t stop = newline == std::string_view::npos ? text.size() : newline;
    at = newline == std::string_view::npos ? text.size() : newline + 1;
    if (stop > start && text[stop - 1] == '\r') {
        --stop;
    }
    return text.substr(start, stop - start);
}

}  // namespace

std::string_view DxfPair::Trimmed() const {
    return Trim(value);
}

std::string_view DxfPairs::Text(std::string_view text, std::size_t first, std::size_t last) const {
    // An index at or past the number of groups stands for `end`, so last = pairs.size() takes in
    // the closing EOF group. `first` must not exceed `last`.
    const std::size_t from = first < pairs.size() ? pairs[first].offset : end;
    const std::size_t to = last < pairs.size() ? pairs[last].offset : end;
    return text.substr(from, to - from);
}

std::string DxfPairs::Spell(int code, std::string_view value) const {
    std::string codeText = std::to_string(code);
    // Code 5 becomes "  5" and 70 becomes " 70"; longer codes stay as they are.
    if (paddedCodes && codeText.size() < 3) {
        codeText.insert(0, 3 - codeText.size(), ' ');
    }
    return codeText + newline + std::string(value) + newline;
}

DxfPairs ReadDxfPairs(std::string_view text, const std::string& file) {
    if (text.starts_with("AutoCAD Binary DXF")) {
        throw ConvertError(file +
                           ": a binary DXF, which is not read here; save it as an ASCII DXF");
    }
    DxfPairs read;
    const std::size_t firstNewline = text.find('\n');
    if (firstNewline != std::string_view::npos && firstNewline > 0 &&
        text[firstNewline - 1] == '\r') {
        read.newline = "\r\n";
    }
    std::size_t at = 0;
    int lineNumber = 0;
    bool spellingSeen = false;
    while (at < text.size()) {
        const std::size_t offset = at;
        const std::string_view codeLine = Line(text, at);
        ++lineNumber;
        const std::string_view codeText = Trim(codeLine);
        // Blank text at the very end is let go; a blank code line earlier fails the number check
        // below and throws.
        if (codeText.empty() && at >= text.size()) {
            break;
        }
        int code = 0;
        const auto parsed =
            std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        // The number must fill the whole trimmed line: "10x" parses as 10 but stops short of the
        // end, so it is refused.
        if (parsed.ec != std::errc() || parsed.ptr != codeText.data() + codeText.size()) {
            throw ConvertError(file + ":" + std::to_string(lineNumber) + ": \"" +
                               std::string(codeText) + "\" is not a group code");
        }
        // A code of one or two digits shows how the writer spells codes; a 999 comment
        // first does not.
        if (!spellingSeen && code < 100) {
            read.paddedCodes = codeLine.starts_with(' ');
            spellingSeen = true;
        }
        // A code with no value line adds no group, and the EOF check after the loop then refuses
        // the text.
        if (at >= text.size()) {
            break;
        }
        const std::string_view value = Line(text, at);
        ++lineNumber;
        read.pairs.push_back(DxfPair{code, std::string(value), offset});
        if (code == 0 && Trim(value) == "EOF") {
            break;
        }
    }
    if (read.pairs.empty() || read.pairs.back().code != 0 || read.pairs.back().Trimmed() != "EOF") {
        throw ConvertError(file + ": the DXF ends before its closing EOF (cut short?)");
    }
    read.end = at;
    return read;
}

}  // namespace morvane::host
