/*
 * Compares everything QetPlainText returns for one plain string and two rich documents, so the
 * line breaks and spacing are checked as strictly as the words.
 */
#include <gtest/gtest.h>

#include <string>

#include "Host/convert/QetText.h"

namespace morvane::host {
namespace {

// Rich text as QElectroTech stores a free text: Qt's HTML, its style sheet in the head.
std::string Rich(const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><head><style "
           "type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head><body "
           "style=\" font-size:8pt;\">\n" +
           body + "</body></html>";
}

TEST(QetPlainText, GivesTheLinesOfRichTextAndEachRowOfATableOnALineOfItsOwn) {
    struct Case {
        const char* name;
        std::string text;
        std::string plain;
    };
    // Text that is not rich comes back untouched, its & and <b> included. In a table the
    // paragraphs of one cell join with a single space and the cells of a row with three, while
    // runs of blanks inside a cell shrink to one: "0.8   A" gives "0.8 A", and the empty cell
    // after it adds nothing.
    const Case cases[] = {
        {"not rich", "K1 & K2 <b>", "K1 & K2 <b>"},
        {"paragraphs and entities",
         Rich("<p style=\"margin:0px;\"><span>L1 &amp; L2</span></p>\n<p>&lt;400 V&gt;<br />"
              "&#x9;N&#xe9;</p>"),
         "L1 & L2\n<400 V>\n\tNé"},
        {"table",
         Rich("<p>Motors</p><table border=\"1\">\n<tr>\n<td>\n<p align=\"center\">MOTEUR "
              "&#x9;</p></td>\n<td><p>&#x9;   POMPE</p><p>2</p></td></tr>\n<tr><td>0.8   A</td>"
              "<td></td></tr></table>"),
         "Motors\nMOTEUR   POMPE 2\n0.8 A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QetPlainText(c.text), c.plain) << c.name;
    }
}

}  // namespace
}  // namespace morvane::host
