/*
 * Reads an XML text into a tree of nodes by way of expat's callbacks, and looks up attributes and
 * children in that tree. ParseXml feeds the text to the parser, whose handlers make TreeBuilder
 * open a node, gather its character data and close it again. Exceptions thrown in a handler are
 * stored, the parser is stopped, and they are thrown again once expat has returned. Attribute
 * lookup relies on the order in which the builder leaves each node's attributes.
 */
#include "Host/convert/XmlTree.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>

#include "Host/convert/ConvertError.h"

namespace morvane::host {

const std::string* XmlNode::Attribute(std::string_view key) const {
    // A binary search, right only while the attributes stay sorted by name, as Open leaves them;
    // code that adds one later must keep that order.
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

namespace {

// Builds the tree as expat reports the document. Character data may come in several
// pieces; a run of it between two tags is kept when it is more than white space.
class TreeBuilder {
  public:
    explicit TreeBuilder(XML_Parser parser) : m_parser(parser) {
        // The parser keeps this address for its callbacks, so the builder must stay in place for
        // as long as parsing goes on.
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &TreeBuilder::Start, &TreeBuilder::End);
        XML_SetCharacterDataHandler(parser, &TreeBuilder::Characters);
    }

    XmlNode& Root() { return m_root; }

    // Rethrows what a handler caught: an exception must not unwind through expat's frames.
    void Rethrow() const {
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
    }

  private:
    template <typename Handle>
    static void Guarded(void* data, Handle&& handle) {
        auto& self = *static_cast<TreeBuilder*>(data);
        try {
            handle(self);
        } catch (...) {
            self.m_failure = std::current_exception();
            // XML_FALSE makes the stop final rather than a pause; XML_Parse then reports an error,
            // which ParseXml tells apart by calling Rethrow first.
            XML_StopParser(self.m_parser, XML_FALSE);
        }
    }

    static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        Guarded(data, [&](TreeBuilder& self) { self.Open(name, attributes); });
    }

    static void End(void* data, const XML_Char*) {
        Guarded(data, [](TreeBuilder& self) {
            // The run must be kept before the pop, or it would be credited to the parent.
            self.KeepRun();
            self.m_open.pop_back();
        });
    }

    static void Characters(void* data, const XML_Char* text, int length) {
        Guarded(data, [&](TreeBuilder& self) {
            self.m_run.append(text, static_cast<std::size_t>(length));
        });
    }

    void Open(const XML_Char* name, const XML_Char** attributes) {
        // Text before a child's tag belongs to the element still open: <a>x<b/>y</a> gives `a` the
        // text "xy".
        KeepRun();
        XmlNode* node = &m_root;
        if (!m_open.empty()) {
            // Growing this vector may move the earlier siblings, but those are closed already, and
            // m_open points just to ancestors, which lie in other vectors.
            m_open.back()->children.emplace_back();
            node = &m_open.back()->children.back();
        }
        node->name = name;
        node->line = static_cast<int>(XML_GetCurrentLineNumber(m_parser));
        // Expat passes names and values in turn, ended by a null.
        for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
            node->attributes.emplace_back(at[0], at[1]);
        }
        std::sort(node->attributes.begin(), node->attributes.end());
        m_open.push_back(node);
    }

    void KeepRun() {
        // Outside the root no element is open, so a run there is dropped. Kept runs are stored
        // whole, with their leading and trailing white space.
        if (!m_open.empty() && m_run.find_first_not_of(" \t\r\n") != std::string::npos) {
            m_open.back()->text += m_run;
        }
        m_run.clear();
    }

    XML_Parser m_parser;
    XmlNode m_root;
    // The elements open from the root down to the one being read.
    std::vector<XmlNode*> m_open;
    // The character data gathered since the last tag.
    std::string m_run;
    std::exception_ptr m_failure;
};

}  // namespace

XmlNode ParseXml(std::string_view text, const std::string& file) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (parser == nullptr) {
        throw std::bad_alloc();
    }
    TreeBuilder builder(parser.get());
    // Fed in pieces, as expat takes a length of int.
    constexpr std::size_t kPiece = 1 << 30;
    std::size_t at = 0;
    bool last = false;
    while (!last) {
        // The piece size, 1073741824, fits an int. An empty text still makes one call, of length 0
        // and marked last, so that expat itself reports the missing element.
        const std::size_t length = std::min(kPiece, text.size() - at);
        last = at + length == text.size();
        const XML_Status status =
            XML_Parse(parser.get(), text.data() + at, static_cast<int>(length), last ? 1 : 0);
        // Must come before the status check: a handler's exception also ends in XML_STATUS_ERROR
        // and would be reported as ill-formed XML.
        builder.Rethrow();
        if (status == XML_STATUS_ERROR) {
            throw ConvertError(
                file + ":" + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
                ": not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(parser.get())));
        }
        at += length;
    }
    if (builder.Root().name.empty()) {
        throw ConvertError(file + ": holds no XML element");
    }
    // Root returns a reference, so without the move the whole tree would be copied.
    return std::move(builder.Root());
}

}  // namespace morvane::host
