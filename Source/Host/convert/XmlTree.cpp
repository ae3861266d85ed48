#include "Host/convert/XmlTree.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <algorithm>

#include "Host/convert/ConvertError.h"

namespace morvane::host {

const std::string* XmlNode::Attribute(std::string_view key) const {
    const auto found = std::lower_bound(
        attributes.begin(), attributes.end(), key,
        [](const auto& attribute, std::string_view wanted) { return attribute.first < wanted; });
    return found != attributes.end() && found->first == key ? &found->second : nullptr;
}

std::string XmlNode::AttributeOr(std::string_view key, std::string_view fallback) const {
    const std::string* value = Attribute(key);
    return value != nullptr ? *value : std::string(fallback);
}

const XmlNode* XmlNode::Child(std::string_view child) const {
    for (const XmlNode& node : children) {
        if (node.name == child) {
            return &node;
        }
    }
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::Children(std::string_view child) const {
    std::vector<const XmlNode*> found;
    for (const XmlNode& node : children) {
        if (node.name == child) {
            found.push_back(&node);
        }
    }
    return found;
}

XmlNode ParseXml(std::string_view text, const std::string& file) {
    const QByteArray bytes =
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    QXmlStreamReader reader(bytes);
    XmlNode root;
    // The elements open from the root down to the one being read.
    std::vector<XmlNode*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                XmlNode* node = &root;
                if (!open.empty()) {
                    open.back()->children.emplace_back();
                    node = &open.back()->children.back();
                }
                node->name = reader.name().toString().toStdString();
                node->line = static_cast<int>(reader.lineNumber());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    node->attributes.emplace_back(
                        attribute.qualifiedName().toString().toStdString(),
                        attribute.value().toString().toStdString());
                }
                std::sort(node->attributes.begin(), node->attributes.end());
                open.push_back(node);
                break;
            }
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (!open.empty() && !reader.isWhitespace()) {
                    open.back()->text += reader.text().toString().toStdString();
                }
                break;
            default:
                break;
        }
    }
    if (reader.hasError()) {
        throw ConvertError(file + ":" + std::to_string(reader.lineNumber()) +
                           ": not well-formed XML: " + reader.errorString().toStdString());
    }
    if (root.name.empty()) {
        throw ConvertError(file + ": holds no XML element");
    }
    return root;
}

}  // namespace morvane::host
