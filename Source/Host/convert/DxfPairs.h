#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::host {

// One group of an ASCII DXF: its code and its value as the file spells it (the line's end
// taken off), and where the group starts in the text.
struct DxfPair {
    int code = 0;
    std::string value;
    std::size_t offset = 0;

    // The value without the spaces that writers pad numbers and names with.
    std::string_view Trimmed() const;
};

// Every group of a DXF in the order of the file, with what a writer of new groups needs to
// match the file's own spelling.
struct DxfPairs {
    std::vector<DxfPair> pairs;
    // Where the text after the last group starts (its size, or what follows 0 EOF).
    std::size_t end = 0;
    std::string newline = "\n";
    // Codes right-aligned in three columns ("  0"), as most writers spell them.
    bool paddedCodes = true;

    // The text of the groups [first, last) exactly as the file holds it.
    std::string_view Text(std::string_view text, std::size_t first, std::size_t last) const;
    // One group spelt as this file spells them.
    std::string Spell(int code, std::string_view value) const;
};

// Raises ConvertError naming `file` for a binary DXF, a group whose code is no number, or a
// text that ends before its 0 EOF.
DxfPairs ReadDxfPairs(std::string_view text, const std::string& file);

}  // namespace morvane::host
