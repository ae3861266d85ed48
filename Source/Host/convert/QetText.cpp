/*
 * Turns the text, font, colour and style strings of a project into plain values. QetPlainText
 * makes one pass over rich text, sending characters to the output or to the current table cell and
 * decoding entities on the way. The other functions each pick one value out of a short string and
 * return a fallback or an empty result when it is not there.
 */
#include "Host/convert/QetText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Host/convert/TextEncoding.h"

namespace morvane::host {

namespace {

// One character reference or entity at `at` (just after its '&'), appended as UTF-8;
// the position after it.
std::size_t AppendEntity(const std::string& text, std::size_t at, std::string& out) {
    const std::size_t end = text.find(';', at);
    // Without a semicolon close by, the '&' is ordinary text, and reading goes on right after it.
    if (end == std::string::npos || end - at > 10) {
        out += '&';
        return at;
    }
    const std::string name = text.substr(at, end - at);
    static const std::map<std::string, std::string> kNamed = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    if (const auto found = kNamed.find(name); found != kNamed.end()) {
        out += found->second;
    } else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        // The digits start after "#x" or "#". "#xE9" is 233, below 0x800, and becomes the two
        // bytes C3 A9.
        const unsigned long code =
            std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    } else {
        // An unknown name is put back as it was written.
        out += "&" + name + ";";
    }
    return end + 1;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Runs of spaces and tabs as one space, none at either end.
std::string Collapsed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    // The loop lets no blank in at the front but can leave one at the end, which this removes.
    return Trimmed(out);
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (const std::string& part : parts) {
        // The separator depends on whether `out` holds anything yet, so empty parts at the front
        // add none.
        out += (out.empty() ? "" : between) + part;
    }
    return out;
}

}  // namespace

std::string QetPlainText(const std::string& text) {
    // Tags are found in the lower-case copy and text is taken from the original at the same
    // positions, so both must have the same length.
    const std::string lower = AsciiLower(text);
    // Text without these marks is returned untouched, with its entities and outer spaces.
    if (lower.find("<html") == std::string::npos && lower.find("<!doctype") == std::string::npos) {
        return text;
    }
    // What the head holds (the style sheet) is no text.
    const std::size_t body = lower.find("<body");
    std::string out;
    // A table's row is one line, its cells side by side, each with its spaces and tabs
    // collapsed: a cell's own paragraphs would otherwise stack the table into a column.
    std::string cell;
    std::vector<std::string> row;
    bool inCell = false;
    std::size_t at = body == std::string::npos ? 0 : body;
    while (at < text.size()) {
        // Chosen anew on each turn, because a cell tag changes where the next characters go.
        std::string& sink = inCell ? cell : out;
        if (text[at] == '<') {
            const std::size_t end = text.find('>', at);
            // The tag keeps its attributes, which is why only its beginning is compared. One
            // without '>' gives an empty tag and ends the loop.
            const std::string tag = lower.substr(at, end == std::string::npos ? 0 : end - at);
            if (tag.starts_with("<td") || tag.starts_with("<th")) {
                inCell = true;
                cell.clear();
            } else if (tag.starts_with("</td") || tag.starts_with("</th")) {
                inCell = false;
                row.push_back(Collapsed(cell));
            } else if (tag.starts_with("</tr")) {
                // A row starts on a line of its own when text stands before it. Cells "A" and "B"
                // then give "A   B" and a line break.
                if (!out.empty() && out.back() != '\n') {
                    out += '\n';
                }
                out += Joined(row, "   ") + '\n';
                row.clear();
            } else if (tag.starts_with("<br") || tag.starts_with("</p")) {
                // Within a cell a break becomes a space, which Collapsed folds into its
                // neighbours; elsewhere breaks before the first text are dropped.
                if (inCell) {
                    sink += ' ';
                } else if (!out.empty()) {
                    out += '\n';
                }
            }
            at = end == std::string::npos ? text.size() : end + 1;
        } else if (text[at] == '&') {
            at = AppendEntity(text, at + 1, sink);
        } else if (text[at] != '\n' && text[at] != '\r') {
            sink += text[at++];
        } else {
            ++at;
        }
    }
    return Trimmed(out);
}

double QetPointSize(const std::string& font, double fallback) {
    const std::size_t comma = font.find(',');
    if (comma == std::string::npos) {
        return fallback;
    }
    // atof stops at the next comma, so "Arial,9,-1" gives 9; zero, a negative size or no number
    // gives the fallback.
    const double size = std::atof(font.c_str() + comma + 1);
    return size > 0.0 ? size : fallback;
}

std::string QetFontFamily(const std::string& font) {
    // Without a comma, find gives npos and substr takes the whole text.
    return Trimmed(font.substr(0, font.find(',')));
}

std::optional<Colour> QetColour(const std::string& name) {
    static const std::map<std::string, Colour> kColours = {
        {"black", {0, 0, 0}},
        {"white", {255, 255, 255}},
        {"gray", {128, 128, 128}},
        {"lightgray", {192, 192, 192}},
        {"red", {255, 0, 0}},
        {"green", {0, 128, 0}},
        {"blue", {0, 0, 255}},
        {"yellow", {255, 255, 0}},
        {"cyan", {0, 255, 255}},
        {"magenta", {255, 0, 255}},
        {"purple", {128, 0, 128}},
        {"orange", {255, 165, 0}},
        {"brun", {165, 42, 42}},
        {"brown", {165, 42, 42}},
        {"steelblue", {70, 130, 180}},
        {"dodgerblue", {30, 144, 255}},
        {"lightskyblue", {135, 206, 250}},
        {"royalblue", {65, 105, 225}},
        {"gold", {255, 215, 0}},
    };
    std::string key = name;
    // "HTMLBlueSteelBlue": the family's word, then the colour's own name.
    if (key.starts_with("HTML") && key.size() > 4) {
        // The family's capital is at 4, so the scan for its small letters starts at 5. In
        // "HTMLBlueSteelBlue" it stops at the 'S' at 8, leaving "SteelBlue".
        std::size_t next = 5;
        while (next < key.size() && std::islower(static_cast<unsigned char>(key[next])) != 0) {
            ++next;
        }
        key = key.substr(next);
    }
    // The table's keys are in lower case, so the name is lowered before the search.
    const auto found = kColours.find(AsciiLower(key));
    return found != kColours.end() ? std::optional<Colour>(found->second) : std::nullopt;
}

// The first item with the key wins, and the key must match in case:
// "line-style:dashed;line-weight:thin" gives "thin" for "line-weight".
std::string QetStyleValue(const std::string& style, const std::string& key) {
    std::size_t at = 0;
    while (at < style.size()) {
        // The last item needs no semicolon: `end` is then the size, and the step past it ends the
        // loop.
        const std::size_t end = std::min(style.find(';', at), style.size());
        const std::string item = style.substr(at, end - at);
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos && Trimmed(item.substr(0, colon)) == key) {
            return Trimmed(item.substr(colon + 1));
        }
        at = end + 1;
    }
    // A missing key and an empty value look the same to the caller.
    return {};
}

}  // namespace morvane::host
