#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Host/convert/XmlTree.h"

namespace morvane::host {

// A folio of a QElectroTech project as listed: its number (1-based, in the project's
// order) and its title.
struct QetFolioEntry {
    int number = 0;
    std::string title;
};

// A QElectroTech project (.qet) read whole: its folios and the element definitions
// of its embedded collection, by the name the folios use for them
// ("embed://import/.../x.elmt"). Coordinates stay the file's: scene units, y down.
class QetProject {
  public:
    // Raises ConvertError naming `file` for a text that is not XML, or XML of another
    // kind than a QElectroTech project.
    QetProject(std::string_view text, const std::string& file);
    // The folios and definitions point into the document.
    QetProject(const QetProject&) = delete;
    QetProject& operator=(const QetProject&) = delete;

    const std::string& File() const { return m_file; }
    const std::string& Title() const { return m_title; }
    std::vector<QetFolioEntry> Folios() const;
    // The folio's <diagram>; a number out of range raises ConvertError naming the file
    // and how many folios there are.
    const XmlNode& Folio(int number) const;
    // The <definition> of an element type, or null when the collection lacks it.
    const XmlNode* Definition(const std::string& type) const;
    // The project's own properties (<properties><property name=...>), for title blocks.
    const std::map<std::string, std::string>& Properties() const { return m_properties; }

  private:
    void CollectDefinitions(const XmlNode& category, const std::string& path);

    std::string m_file;
    XmlNode m_root;
    std::string m_title;
    std::vector<const XmlNode*> m_folios;
    std::map<std::string, const XmlNode*> m_definitions;
    std::map<std::string, std::string> m_properties;
};

}  // namespace morvane::host
