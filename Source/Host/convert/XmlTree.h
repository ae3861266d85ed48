#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane::host {

// One element of an XML document, with its attributes, its child elements and the
// character data directly inside it.
struct XmlNode {
    std::string name;
    // By name, so that a polygon's thousands of x1, y1, ... are each found in a few steps.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;
    std::string text;
    // Where the element begins in the file, for messages.
    int line = 0;

    // The attribute's value, or null when the element has none of that name.
    const std::string* Attribute(std::string_view key) const;
    std::string AttributeOr(std::string_view key, std::string_view fallback) const;
    // The first child element named `child`, or null.
    const XmlNode* Child(std::string_view child) const;
    // Every child element named `child`, in order.
    std::vector<const XmlNode*> Children(std::string_view child) const;
};

// The root element of `text`, read with expat. A text that is not
// well-formed XML raises a ConvertError naming `file`, the line and what is wrong.
XmlNode ParseXml(std::string_view text, const std::string& file);

}  // namespace morvane::host
