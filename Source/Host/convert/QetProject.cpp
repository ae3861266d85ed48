/*
 * Parses the project once, in the constructor, and indexes the tree: folios in their order,
 * definitions by path, properties by name. The accessors only look things up in those indexes.
 * Folios and definitions are held as pointers into m_root, so the tree must stay unchanged for as
 * long as the object lives.
 */
#include "Host/convert/QetProject.h"

#include <algorithm>
#include <cstdlib>

#include "Host/convert/ConvertError.h"

namespace morvane::host {

namespace {

constexpr const char* kEmbedded = "embed://";

// QElectroTech keeps the folios in the order of their "order" attribute, the file's
// order where they have none.
int OrderOf(const XmlNode& folio, int place) {
    const std::string* order = folio.Attribute("order");
    // Text that does not start with a number counts as 0 and so sorts ahead of place 1.
    return order != nullptr ? std::atoi(order->c_str()) : place;
}

}  // namespace

QetProject::QetProject(std::string_view text, const std::string& file)
    : m_file(file), m_root(ParseXml(text, file)) {
    if (m_root.name != "project") {
        throw ConvertError(m_file + ": XML, but not a QElectroTech project: its root is <" +
                           m_root.name + ">, not <project>");
    }
    m_title = m_root.AttributeOr("title", "");
    std::vector<std::pair<int, const XmlNode*>> ordered;
    for (const XmlNode* folio : m_root.Children("diagram")) {
        const int place = static_cast<int>(ordered.size()) + 1;
        ordered.emplace_back(OrderOf(*folio, place), folio);
    }
    // The sort must be stable so that folios of equal order keep the file's order: orders 2, 1, 1
    // give the second, the third, then the first.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, folio] : ordered) {
        m_folios.push_back(folio);
    }
    if (const XmlNode* collection = m_root.Child("collection")) {
        CollectDefinitions(*collection, "");
    }
    if (const XmlNode* properties = m_root.Child("properties")) {
        for (const XmlNode* property : properties->Children("property")) {
            // A later property of the same name replaces the earlier one.
            m_properties[property->AttributeOr("name", "")] = property->text;
        }
    }
}

void QetProject::CollectDefinitions(const XmlNode& category, const std::string& path) {
    for (const XmlNode& child : category.children) {
        const std::string name = child.AttributeOr("name", "");
        if (child.name == "category") {
            CollectDefinitions(child, path + name + "/");
        } else if (child.name == "element") {
            if (const XmlNode* definition = child.Child("definition")) {
                // emplace keeps the first definition when two share a path.
                m_definitions.emplace(kEmbedded + path + name, definition);
            }
        }
    }
}

std::vector<QetFolioEntry> QetProject::Folios() const {
    std::vector<QetFolioEntry> folios;
    for (const XmlNode* folio : m_folios) {
        // The number is the place after sorting, the one Folio takes, not the "order" attribute.
        folios.push_back({static_cast<int>(folios.size()) + 1, folio->AttributeOr("title", "")});
    }
    return folios;
}

const XmlNode& QetProject::Folio(int number) const {
    if (number < 1 || number > static_cast<int>(m_folios.size())) {
        const std::string count = std::to_string(m_folios.size());
        // Asked for folio 5 of 3, the message ends "the project holds 3 (folios 1 to 3)".
        throw ConvertError(
            m_file + ": no folio " + std::to_string(number) + ": the project holds " +
            (m_folios.empty()
                 ? "none"
                 : count + (m_folios.size() == 1 ? " (folio 1)" : " (folios 1 to " + count + ")")));
    }
    return *m_folios[static_cast<std::size_t>(number - 1)];
}

const XmlNode* QetProject::Definition(const std::string& type) const {
    const auto found = m_definitions.find(type);
    return found != m_definitions.end() ? found->second : nullptr;
}

}  // namespace morvane::host
