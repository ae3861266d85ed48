/*
 * Runs the host program as a user would, from KiCad sheet to drawing file to PDF, and checks with
 * pdftotext that the texts of the sheet can be read in the result. One suite does this for every
 * sheet found in the installed demos, taking the expected texts from the source by a plain text
 * scan that shares nothing with the converter. The last test follows one sheet through gapping as
 * well and exports it in three formats. Each step reads the file the step before it wrote, so a
 * failing exit status ends the test at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::Outcome;
using testing::Quoted;
using testing::RunHost;

// Where Debian's kicad-demos puts its sheets.
constexpr const char* kDemos = "/usr/share/kicad/demos";

// Called while the tests are being registered, before any of them runs, so a missing folder must
// not throw here.
std::vector<std::string> DemoSheets() {
    std::vector<std::string> sheets;
    std::error_code none;
    // With an error code the iterator becomes the end iterator on failure instead of throwing, so
    // a folder that is missing gives no entries.
    for (auto entry = std::filesystem::recursive_directory_iterator(kDemos, none);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(none)) {
        if (entry->path().extension() == ".kicad_sch") {
            sheets.push_back(entry->path().string());
        }
    }
    // A folder is listed in no fixed order; sorting keeps the number in each test's name the same
    // from run to run.
    std::sort(sheets.begin(), sheets.end());
    // One that says the package is not there.
    return sheets.empty() ? std::vector<std::string>{""} : sheets;
}

// The end of the list that opens at `open`.
std::size_t ListEnd(const std::string& text, std::size_t open) {
    // Counts parentheses from the opening one, which brings the depth to 1, and stops at the one
    // that brings it back to 0: in "(a (b) c)" that is index 8. The branch for an opening
    // parenthesis has no body, as its condition does the counting.
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (quoted) {
            i += text[i] == '\\';
            quoted = text[i] != '"';
        } else if (text[i] == '"') {
            quoted = true;
        } else if (text[i] == '(' && ++depth == 0) {
        } else if (text[i] == ')' && --depth == 0) {
            return i;
        }
    }
    // A list that never closes runs to the end of the text; erase and substr in the caller both
    // cut such a length to fit.
    return text.size();
}

// What a plot of the sheet shows: the visible references and values of its placed symbols
// and the names of its labels, read from the text as it stands. Texts with markup or
// variables are left out, as a plot shows them changed.
std::vector<std::string> ShownTexts(const std::string& text) {
    // Works on a copy without the library, whose symbols carry Reference and Value properties of
    // their own that would otherwise be taken for placed ones.
    std::string placed = text;
    if (const auto library = placed.find("(lib_symbols"); library != std::string::npos) {
        // The 1 added takes the closing parenthesis along.
        placed.erase(library, ListEnd(placed, library) - library + 1);
    }
    std::vector<std::string> shown;
    for (const std::string opening : {"(property \"Reference\" \"", "(property \"Value\" \"",
                                      "(label \"", "(global_label \"", "(hierarchical_label \""}) {
        for (auto at = placed.find(opening); at != std::string::npos;
             at = placed.find(opening, at + 1)) {
            // Each opening ends with the quote before the value, so the value starts right after
            // it. As each also begins with its parenthesis, "(label" does not match inside
            // "(global_label".
            const std::size_t start = at + opening.size();
            // Ends at the next quote, even an escaped one; a value cut there still ends in its
            // backslash and is dropped by the test below.
            const std::string value = placed.substr(start, placed.find('"', start) - start);
            const std::string list = placed.substr(at, ListEnd(placed, at) - at);
            // The hide flag stands in the effects nested in the property, so the whole list is
            // searched and not just the part before the value.
            const bool hidden = list.find(" hide") != std::string::npos;
            if (!hidden && !value.empty() && value.find_first_of("~{}$\\") == std::string::npos) {
                shown.push_back(value);
            }
        }
    }
    return shown;
}

class KicadDemo : public ::testing::TestWithParam<std::string> {};

TEST_P(KicadDemo, ConvertsAndItsPdfHoldsEveryShownText) {
    // DemoSheets hands over one empty path when it finds no sheets, so the suite reports a skip
    // instead of having no tests.
    if (GetParam().empty()) {
        GTEST_SKIP() << "Debian's kicad-demos is not installed";
    }
    test::TempFolder folder;
    const std::string drawing = (folder / "sheet.json").string();
    const std::string pdf = (folder / "sheet.pdf").string();
    const Outcome converted = RunHost({"convert", GetParam(), drawing}, folder);
    ASSERT_EQ(converted.status, 0) << converted.err;
    const Outcome exported = RunHost({"export", drawing, pdf, "--theme=kicad"}, folder);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto words = folder / "words.txt";
    // Quoted because the paths pass through a shell. A missing pdftotext makes the status non-zero
    // and fails the test; it does not skip it.
    ASSERT_EQ(std::system(("pdftotext -raw " + Quoted(pdf) + " " + Quoted(words.string())).c_str()),
              0);
    const std::string found = test::ReadFile(words);
    const std::vector<std::string> shown = ShownTexts(test::ReadFile(GetParam()));
    // Word by word: pdftotext may put other texts between the words of one.
    for (const std::string& text : shown) {
        std::istringstream words(text);
        // The search matches anywhere in the output, so a word that pdftotext joins to its
        // neighbour still counts as found.
        for (std::string word; words >> word;) {
            EXPECT_NE(found.find(word), std::string::npos) << word << " of " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KicadDemos, KicadDemo, ::testing::ValuesIn(DemoSheets()),
                         [](const auto& info) {
                             // The index keeps names apart when two demo folders hold sheets with
                             // the same file name, since GoogleTest refuses duplicates.
                             std::string name = std::to_string(info.index) + "_";
                             const std::string stem =
                                 std::filesystem::path(info.param).stem().string();
                             for (const char c : stem) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// As a user would: a real sheet converted, gapped and exported three ways, the pictures kept
// beside the tests to be looked at.
TEST(KicadSheet, ConvertedGappedAndExportedReadsLikeTheSchematic) {
    test::TempFolder folder;
    const std::string drawing = (folder / "muxdata.json").string();
    const std::string database = (folder / "gaps.sqlite").string();
    ASSERT_EQ(
        RunHost({"convert", MORVANE_DRAWINGS_DIR "/sources/muxdata.kicad_sch", drawing}, folder)
            .status,
        0);
    // Reads and saves the same file, so the exports below draw the sheet with its gaps.
    const Outcome gapped =
        RunHost({"gap-all", drawing, "--gap", "auto", "--db", database, "--save", drawing}, folder);
    ASSERT_EQ(gapped.status, 0) << gapped.err;
    // Outside the temporary folder, so that the pictures remain after the test; a folder that
    // already exists is no error.
    std::filesystem::create_directories(MORVANE_PICTURES_DIR);
    const auto picture = [](const char* name) {
        return (std::filesystem::path(MORVANE_PICTURES_DIR) / name).string();
    };
    // The three commands differ in nothing but the file name, so its extension is what chooses the
    // format.
    for (const char* name : {"muxdata-kicad.pdf", "muxdata-kicad.png", "muxdata-kicad.svg"}) {
        const Outcome exported =
            RunHost({"export", drawing, picture(name), "--style=arc", "--theme=kicad", "--dpi=150"},
                    folder);
        ASSERT_EQ(exported.status, 0) << name << ": " << exported.err;
    }
    const auto words = folder / "words.txt";
    ASSERT_EQ(std::system(("pdftotext -raw " + Quoted(picture("muxdata-kicad.pdf")) + " " +
                           Quoted(words.string()))
                              .c_str()),
              0);
    const std::string found = test::ReadFile(words);
    // Searched as whole strings, so "Title: Video" also requires the title block's caption and its
    // value to come out side by side.
    for (const char* text : {"U22", "XC4003-VQ100", "74LS245", "VRAM31", "Title: Video"}) {
        EXPECT_NE(found.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace morvane::host
