/*
 * Converts the example projects that come with QElectroTech and checks the result in two ways. The
 * first test goes through every folio of every project, matches the number of connectors to the
 * conductors in the XML, and sends the drawing through the writer and the reader. The second
 * compares the connectors' geometry in chosen projects with the output of a separate Python
 * script, as text. For that, both sides must use the same units, order of ends, sorting and line
 * format. Without the examples the tests are skipped.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Host/convert/QetFolio.h"
#include "Host/convert/QetProject.h"
#include "Host/convert/XmlTree.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

// Debian's qelectrotech-examples.
const std::filesystem::path kExamples = "/usr/share/qelectrotech/examples";
// Run as a program of its own by IndependentSegments; a change to the format that Segments writes
// has to be made in this script as well.
const std::string kIndependentSegments =
    MORVANE_SOURCE_DIR "/tests/Host/convert/qet/qet_conductor_segments.py";

// Looks in the one folder without descending. The check for the folder comes first because
// directory_iterator would throw if it were missing.
std::vector<std::filesystem::path> Projects() {
    std::vector<std::filesystem::path> projects;
    if (std::filesystem::is_directory(kExamples)) {
        for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
            if (entry.path().extension() == ".qet") {
                projects.push_back(entry.path());
            }
        }
    }
    // Directory order is not fixed, so sorting keeps the order of failures the same between runs.
    std::sort(projects.begin(), projects.end());
    return projects;
}

// The conductors of a folio that the file joins to two terminals of elements on it.
std::size_t Conductors(const XmlNode& folio) {
    // A folio may have no conductors element at all, which counts as zero.
    const XmlNode* conductors = folio.Child("conductors");
    return conductors != nullptr ? conductors->Children("conductor").size() : 0;
}

// The connectors' segments as the independent script writes them.
std::string Segments(const Drawing& drawing) {
    std::vector<std::string> lines;
    // Whole nanometres, so that both programs print the same digits in spite of differing
    // floating-point steps.
    const auto nm = [](double metres) { return std::llround(metres * 1e9); };
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind != ObjectKind::Connector) {
            continue;
        }
        for (std::size_t i = 1; i < item.points.size(); ++i) {
            std::array<long long, 4> ends{nm(item.points[i - 1].x), nm(item.points[i - 1].y),
                                          nm(item.points[i].x), nm(item.points[i].y)};
            // Puts the end with the smaller x first, and the smaller y when x is equal: a segment
            // from (5, 0) to (1, 2) is written "1 2 5 0".
            if (std::make_pair(ends[2], ends[3]) < std::make_pair(ends[0], ends[1])) {
                std::swap(ends[0], ends[2]);
                std::swap(ends[1], ends[3]);
            }
            lines.push_back(std::to_string(ends[0]) + " " + std::to_string(ends[1]) + " " +
                            std::to_string(ends[2]) + " " + std::to_string(ends[3]));
        }
    }
    // Sorts the lines as text and not as numbers, so one starting with 10 comes before one
    // starting with 9. Segments that coincide are all kept, so a doubled one shows up as a
    // difference.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

std::string IndependentSegments(const std::filesystem::path& project, int folio) {
    // The quotes keep a path with spaces in one piece for the shell.
    const std::string command = std::string(MORVANE_PYTHON) + " '" + kIndependentSegments + "' '" +
                                project.string() + "' " + std::to_string(folio);
    // The deleter closes the pipe and waits for the script on leaving the function. It is not
    // called for a null pipe, in which case the loop is skipped and the text stays empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        // A line longer than the buffer arrives in several pieces, which simply join up again
        // here.
        text += buffer;
    }
    // Segments puts no newline after its last line, so the script's must go before the two are
    // compared.
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

TEST(QetExamples, EveryFolioOfEveryProjectConvertsWithAConnectorForEachConductor) {
    const std::vector<std::filesystem::path> projects = Projects();
    if (projects.empty()) {
        GTEST_SKIP() << "qelectrotech-examples is not installed";
    }
    for (const auto& path : projects) {
        SCOPED_TRACE(path.string());
        const QetProject project(test::ReadFile(path), path.string());
        // With no folios the loop below would pass without checking anything.
        ASSERT_FALSE(project.Folios().empty());
        for (const QetFolioEntry& entry : project.Folios()) {
            SCOPED_TRACE("folio " + std::to_string(entry.number));
            const QetFolioDrawing folio = ConvertQetFolio(project, entry.number);
            const std::size_t connectors = static_cast<std::size_t>(std::count_if(
                folio.drawing.objects.begin(), folio.drawing.objects.end(),
                [](const DrawingItem& item) { return item.kind == ObjectKind::Connector; }));
            // One connector for one conductor: a lost, split or merged conductor changes the
            // count.
            EXPECT_EQ(connectors, Conductors(project.Folio(entry.number)));
            EXPECT_FALSE(folio.drawing.annotations.empty()) << "at least the frame";
            // The drawing keeps the format's rules, as its reader checks them.
            EXPECT_EQ(ParseDrawing(DrawingText(folio.drawing), path.string()), folio.drawing);
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(folio.notes.empty()) << folio.notes.front();
        }
    }
}

TEST(QetExamples, ConductorSegmentsAreThoseOfAnIndependentReadingOfTheXml) {
    // Stored paths and terminals by number (the wiring diagram), and terminals by uuid,
    // off the grid, in folios of both (the domestic board).
    const char* const chosen[] = {"weneedpolonez-Polonez_MR89_wiring_diagram.qet",
                                  "tableau_domestique.qet"};
    for (const char* name : chosen) {
        const std::filesystem::path path = kExamples / name;
        // Returns from the whole test, so if the second project is missing the first has already
        // been compared.
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << "qelectrotech-examples is not installed";
        }
        const QetProject project(test::ReadFile(path), path.string());
        for (const QetFolioEntry& entry : project.Folios()) {
            SCOPED_TRACE(std::string(name) + " folio " + std::to_string(entry.number));
            const std::string ours = Segments(ConvertQetFolio(project, entry.number).drawing);
            // The folio's own number goes to both sides, so the script must count folios as the
            // project does.
            EXPECT_EQ(ours, IndependentSegments(path, entry.number));
        }
    }
}

}  // namespace
}  // namespace morvane::host
