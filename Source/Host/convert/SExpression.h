#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane::host {

// One node of an S-expression text: an atom (a bare word or a quoted string, unquoted)
// or a list of nodes.
struct SExpression {
    std::string atom;
    std::vector<SExpression> list;
    bool isList = false;
    // Where the node begins in the text, for messages.
    int line = 0;

    // The list's first atom: "wire" for (wire (pts ...)).
    const std::string& Head() const;
    // The first child list headed by `name`, or null.
    const SExpression* Child(std::string_view name) const;
    // Every child list headed by `name`, in order.
    std::vector<const SExpression*> Children(std::string_view name) const;
    // Atom `index` of the list read as a number; raises ConvertError naming `file`.
    double Number(std::size_t index, const std::string& file) const;
    // Whether the list holds the bare word `word`, as "hide" in (pin ... hide).
    bool HasWord(std::string_view word) const;
};

// The single top-level list of `text`; a ConvertError names `file` and the line of a fault.
SExpression ParseSExpression(std::string_view text, const std::string& file);

}  // namespace morvane::host
