#pragma once

#include <QXmlStreamReader>
#include <algorithm>
#include <string>
#include <vector>

namespace morvane::host::testing {

// A drawn element of an SVG, with the stroke it is drawn in (set on it or on a group
// around it) and its attributes.
struct SvgElement {
    std::string tag;
    std::string stroke;
    QXmlStreamAttributes attributes;

    std::string Attribute(const char* name) const {
        return attributes.value(name).toString().toStdString();
    }
};

inline std::vector<SvgElement> SvgElements(const std::string& svg) {
    std::vector<SvgElement> elements;
    std::vector<std::string> strokes{"none"};
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto attributes = reader.attributes();
            const std::string stroke = attributes.hasAttribute("stroke")
                                           ? attributes.value("stroke").toString().toStdString()
                                           : strokes.back();
            strokes.push_back(stroke);
            elements.push_back(
                SvgElement{reader.name().toString().toStdString(), stroke, attributes});
        } else if (reader.isEndElement()) {
            strokes.pop_back();
        }
    }
    return elements;
}

// How many elements of `tag` are drawn in `stroke`.
inline std::size_t CountOf(const std::vector<SvgElement>& elements, const std::string& tag,
                           const std::string& stroke) {
    return std::count_if(elements.begin(), elements.end(), [&](const SvgElement& element) {
        return element.tag == tag && element.stroke == stroke;
    });
}

inline constexpr const char* kConnectorStroke = "#1f3a93";
inline constexpr const char* kPreviewStroke = "#d62728";

}  // namespace morvane::host::testing
