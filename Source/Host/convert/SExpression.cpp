/*
 * Turns a text into a tree of nodes by recursive descent and answers lookups on that tree.
 * ParseSExpression hands the text to a Reader, whose Document reads one list through Node; Node
 * calls itself for the nodes of a list and Quoted for strings. These methods share one position
 * and one line counter, and the first fault ends the reading with a ConvertError. The lookups give
 * pointers and references into the tree, good only while the node they came from is neither
 * changed nor destroyed.
 */
#include "Host/convert/SExpression.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "Host/convert/ConvertError.h"

namespace morvane::host {

namespace {

// Deep enough for any schematic; a deeper text is refused before the stack runs out.
constexpr int kMaxDepth = 200;

class Reader {
  public:
    Reader(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

    SExpression Document() {
        SkipSpace();
        if (At() != '(') {
            Fail("expected an S-expression beginning with \"(\"");
        }
        SExpression root = Node(0);
        SkipSpace();
        if (m_at < m_text.size()) {
            Fail("text after the closing parenthesis");
        }
        return root;
    }

  private:
    [[noreturn]] void Fail(const std::string& problem) const {
        throw ConvertError(m_file + ":" + std::to_string(m_line) + ": " + problem);
    }

    // A zero character stands for the end, but the text may hold one itself, so a loop that must
    // tell the two apart also compares m_at with the size.
    char At() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    void SkipSpace() {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
            m_line += m_text[m_at] == '\n' ? 1 : 0;
            ++m_at;
        }
    }

    SExpression Node(int depth) {
        SExpression node;
        // Taken before anything is consumed, so a list running over several lines is reported by
        // its first.
        node.line = m_line;
        if (At() == '(') {
            // The root has depth 0: 200 nested lists pass and the 201st is refused.
            if (depth >= kMaxDepth) {
                Fail("lists nested too deep");
            }
            node.isList = true;
            ++m_at;
            for (SkipSpace(); At() != ')'; SkipSpace()) {
                if (m_at >= m_text.size()) {
                    Fail("the text ends inside a list");
                }
                node.list.push_back(Node(depth + 1));
            }
            ++m_at;
        } else if (At() == '"') {
            node.atom = Quoted();
        } else {
            // The list loop has already ruled out spaces and ")", so at least one character is
            // taken here and that loop moves on.
            const std::size_t start = m_at;
            while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(At())) &&
                   At() != '(' && At() != ')' && At() != '"') {
                ++m_at;
            }
            node.atom = std::string(m_text.substr(start, m_at - start));
        }
        return node;
    }

    std::string Quoted() {
        std::string text;
        for (++m_at; At() != '"'; ++m_at) {
            if (m_at >= m_text.size()) {
                Fail("the text ends inside a quoted string");
            }
            // A backslash that ends the text is kept as it is; the next turn then reports the
            // missing quote.
            if (At() == '\\' && m_at + 1 < m_text.size()) {
                ++m_at;
                text += At() == 'n' ? '\n' : At();
                continue;
            }
            m_line += At() == '\n' ? 1 : 0;
            text += At();
        }
        ++m_at;
        return text;
    }

    std::string_view m_text;
    const std::string& m_file;
    std::size_t m_at = 0;
    int m_line = 1;
};

const std::string kNoHead;

}  // namespace

// An atom, an empty list and a list that begins with a list have no head; the constant gives the
// reference something lasting to refer to.
const std::string& SExpression::Head() const {
    return isList && !list.empty() && !list.front().isList ? list.front().atom : kNoHead;
}

const SExpression* SExpression::Child(std::string_view name) const {
    for (const SExpression& child : list) {
        if (child.Head() == name) {
            return &child;
        }
    }
    return nullptr;
}

std::vector<const SExpression*> SExpression::Children(std::string_view name) const {
    std::vector<const SExpression*> found;
    for (const SExpression& child : list) {
        if (child.Head() == name) {
            found.push_back(&child);
        }
    }
    return found;
}

// Place 0 is the head: for (at 10 20), index 1 gives 10.
double SExpression::Number(std::size_t index, const std::string& file) const {
    const std::string where = file + ":" + std::to_string(line) + ": (" + Head() + ")";
    if (index >= list.size() || list[index].isList) {
        throw ConvertError(where + " lacks a number in place " + std::to_string(index));
    }
    const std::string& text = list[index].atom;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops where the number ends, so "1.5mm" fails the end test; it also reads "inf"
    // and "nan", which isfinite refuses.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw ConvertError(where + ": \"" + text + "\" is not a number");
    }
    return value;
}

// Looks at the list's own atoms, the head included, and not into nested lists.
bool SExpression::HasWord(std::string_view word) const {
    for (const SExpression& child : list) {
        if (!child.isList && child.atom == word) {
            return true;
        }
    }
    return false;
}

SExpression ParseSExpression(std::string_view text, const std::string& file) {
    return Reader(text, file).Document();
}

}  // namespace morvane::host
