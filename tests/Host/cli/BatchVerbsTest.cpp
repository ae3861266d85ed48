/*
 * Checks the verbs that change a drawing in one go, gap-all, tidy and flip, by comparing up to
 * three results of a run: the printed summary, the file written by --save and the gaps recorded in
 * the database. Run adds the fixture's database to the command, Drawing writes small drawings
 * given in the test, and Recorded and GapsIn read results back as Gaps. Runs within one test share
 * the database, so a later one sees the gaps an earlier one recorded even if the drawing file did
 * not change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Host/drawing/DrawingFile.h"
#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"
#include "support/ForeignFields.h"

namespace morvane::host {
namespace {

using nlohmann::json;
using testing::kCrossings;
using testing::Outcome;

class BatchVerbs : public ::testing::Test {
  protected:
    // Takes the arguments by value because it appends to them. The database goes last, so callers
    // leave out "--db".
    Outcome Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--db", Database()});
        return testing::RunHost(arguments, m_folder);
    }

    std::string Database() const { return (m_folder / "gaps.sqlite").string(); }
    std::string File(const std::string& name) const { return (m_folder / name).string(); }

    // `objects` is the inside of the JSON array, its items separated by commas but without the
    // brackets. Coordinates are in metres. The file is closed when the statement ends, before its
    // path is handed to the host.
    std::string Drawing(const std::string& name, const std::string& objects) const {
        std::ofstream(File(name), std::ios::binary)
            << R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [)"
            << objects << "]}";
        return File(name);
    }

    // Reads the database from the test's own process once the host has exited. The drawing must
    // exist, as canonical throws otherwise. Tests of dry and refused runs rely on an empty map
    // when nothing was recorded.
    std::map<std::string, Gaps> Recorded(const std::string& drawing) {
        GapDatabase database(Database());
        return database.Recorded(std::filesystem::canonical(drawing).string());
    }

    // An id that is not in the drawing gives the same empty result as a connector without gaps, so
    // compare with a list that has gaps in it.
    static Gaps GapsIn(const host::Drawing& drawing, const std::string& id) {
        for (const DrawingItem& item : drawing.objects) {
            if (item.id == id) {
                return item.gaps;
            }
        }
        return {};
    }

    testing::TempFolder m_folder;
};

// The first run must leave the same gaps in the summary, the saved file and the database; the
// second must find nothing left to do.
TEST_F(BatchVerbs, GapAllGapsTheDrawingRecordsWhatItPlacedAndASecondRunAddsNothing) {
    const Outcome first = Run({"gap-all", kCrossings, "--json", "--save", File("gapped.json")});
    ASSERT_EQ(first.status, 0) << first.err;
    const json summary = json::parse(first.out);
    // Without a placed gap the comparisons below would hold for empty maps and prove nothing.
    ASSERT_GT(summary["placed"].size(), 0u);
    EXPECT_TRUE(summary["recorded"].get<bool>());
    // A crossing is either gapped or skipped with a reason, so the two counts add up to the number
    // of crossings.
    EXPECT_EQ(summary["gapped"].get<std::size_t>() + summary["skipped"].size(),
              summary["crossings"].get<std::size_t>());

    // The database and the saved drawing hold the same gaps, those the summary lists.
    const host::Drawing saved = LoadDrawing(File("gapped.json"));
    const std::map<std::string, Gaps> recorded = Recorded(kCrossings);
    std::map<std::string, Gaps> listed;
    for (const json& gap : summary["placed"]) {
        const json& e = gap["gap"];
        // Groups the flat list by connector, keeping its order. The comparison with the database
        // is exact in order and value, so the summary must list a connector's gaps in the order
        // they are recorded.
        listed[gap["connector"]].push_back({e[0], e[1], e[2], e[3]});
    }
    EXPECT_EQ(recorded, listed);
    for (const auto& [id, gaps] : listed) {
        EXPECT_EQ(GapsIn(saved, id), gaps) << id;
    }

    // The first run saved to another file, so kCrossings still lacks the new gaps. The second run
    // knows of them from the database alone.
    const Outcome second = Run({"gap-all", kCrossings, "--json"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(json::parse(second.out)["placed"].empty());
    EXPECT_EQ(Recorded(kCrossings), recorded);
}

TEST_F(BatchVerbs, SaveKeepsTheFieldsItDoesNotKnow) {
    const std::string drawing = File("foreign.json");
    std::ofstream(drawing, std::ios::binary) << test::WithForeignFields(test::ReadFile(kCrossings));
    const Outcome run = Run({"gap-all", drawing, "--save", File("gapped.json")});
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string saved = test::ReadFile(File("gapped.json"));
    test::ExpectForeignFieldsKept(saved);
    // Shows that the saved file is the gapped drawing; a plain copy of the input would keep the
    // foreign fields too.
    EXPECT_FALSE(json::parse(saved)["objects"][0]["gaps"].empty());
}

TEST_F(BatchVerbs, ADryRunListsTheGapsButRecordsNothing) {
    const Outcome run = Run({"gap-all", kCrossings, "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("gaps would be placed"), std::string::npos) << run.out;
    EXPECT_TRUE(Recorded(kCrossings).empty());
}

// W2 crosses W1 at x = 0.5, inside the gap from 0.497 to 0.503. Nothing crosses at x = 0.2, so the
// gap from 0.197 to 0.203 is the orphan.
TEST_F(BatchVerbs, TidyRemovesTheOrphanGapsAndRecordsTheConnector) {
    const std::string drawing =
        Drawing("orphans.json",
                R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],
                    "gaps": [[0.497, 0, 0.503, 0], [0.197, 0, 0.203, 0]]},
                   {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]})");
    const Outcome run = Run({"tidy", drawing, "--save", File("tidy.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("removed 1 orphan gap\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("W1: (0.197, 0) - (0.203, 0)"), std::string::npos) << run.out;
    const Gaps kept{{0.497, 0, 0.503, 0}};
    EXPECT_EQ(GapsIn(LoadDrawing(File("tidy.json")), "W1"), kept);
    // The gaps came from the drawing file, not from an earlier run, so this entry was written by
    // tidy and holds what was kept.
    EXPECT_EQ(Recorded(drawing).at("W1"), kept);
}

// Has two crossings with a gap: W1 and W2 at (0.5, 0), where the gap can change sides, and W3 and
// L1 at (0.8, 0.3), where the other object is a line.
TEST_F(BatchVerbs, FlipMovesAGapToTheOtherConnectorAndRefusesALine) {
    const std::string drawing =
        Drawing("flip.json",
                R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],
                    "gaps": [[0.497, 0, 0.503, 0]]},
                   {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]},
                   {"id": "L1", "kind": "line", "points": [[0.8, -0.5], [0.8, 0.5]]},
                   {"id": "W3", "kind": "connector", "points": [[0, 0.3], [1, 0.3]],
                    "gaps": [[0.797, 0.3, 0.803, 0.3]]})");
    // The point is 0.001 off the crossing, so the verb has to find the nearby gap and not an exact
    // match.
    const Outcome moved = Run({"flip", drawing, "--at", "0.5", "0.001"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_NE(moved.out.find("from W1 to W2"), std::string::npos) << moved.out;
    const std::map<std::string, Gaps> recorded = Recorded(drawing);
    // W1 must have an entry with no gaps; at() throws if there is no entry. The entry matters
    // because the drawing file still holds the old gap.
    EXPECT_TRUE(recorded.at("W1").empty());
    ASSERT_EQ(recorded.at("W2").size(), 1u);
    // W2 is vertical at x = 0.5, so the moved gap lies along it and keeps that x exactly.
    EXPECT_EQ(recorded.at("W2").front().x1, 0.5);

    const Outcome refused = Run({"flip", drawing, "--at", "0.8", "0.3"});
    // Status 1 is for a request that was understood but cannot be carried out; malformed arguments
    // give 2.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("crosses line L1, which cannot take a gap"), std::string::npos)
        << refused.err;
    EXPECT_EQ(Recorded(drawing), recorded);
}

// The numbers a verb prints are the drawing's, in its units to its precision: the flipped
// gap's end at 50 + 3 mm is 53, not the 53.00000000000001 of its sum in metres.
TEST_F(BatchVerbs, PrintedCoordinatesAreInTheDrawingsUnitsAtItsPrecision) {
    const std::string drawing = File("millimetres.json");
    std::ofstream(drawing, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "mm", "objects": [
        {"id": "W1", "kind": "connector", "points": [[0, 50], [1000, 50]],
         "gaps": [[697, 50, 703, 50], [97, 50, 103, 50]]},
        {"id": "W2", "kind": "connector", "points": [[700, 0], [700, 100]]}]})";
    // Saves over its own input, so the tidy below starts from the flipped drawing.
    const Outcome moved = Run({"flip", drawing, "--at", "700", "50", "--save", drawing});
    ASSERT_EQ(moved.status, 0) << moved.err;
    // The gap on W1 from 697 to 703 reaches 3 mm either side of x = 700. Turned onto the vertical
    // W2 at y = 50 it runs from 47 to 53.
    EXPECT_EQ(moved.out, "moved the gap at (700, 50) from W1 to W2: (700, 47) - (700, 53)\n");
    const Outcome tidied = Run({"tidy", drawing});
    ASSERT_EQ(tidied.status, 0) << tidied.err;
    // Just the gap around x = 100 is left on W1, where nothing crosses. The flipped gap on W2
    // still sits on its crossing and is not counted.
    EXPECT_EQ(tidied.out, "removed 1 orphan gap\n  W1: (97, 50) - (103, 50)\n");
}

// W1 runs along y = 0, crossed by W2 at x = 0.5 and by W3 at x = 0.7; the drawing's
// standard gap is 1.25 mm either side.
const char* const kSmallGap =
    R"({"format": "morvane-drawing", "version": 1, "units": "m", "gap": 0.00125, "objects": [
        {"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]},
        {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]},
        {"id": "W3", "kind": "connector", "points": [[0.7, -0.5], [0.7, 0.5]]}]})";

// One size in the drawing file must reach three places: the gap a session places, the circle it
// previews and the gaps of a later gap-all.
TEST_F(BatchVerbs, TheDrawingsGapSizesTheCommandsGapItsPreviewCircleAndGapAll) {
    const std::string drawing = File("small-gap.json");
    std::ofstream(drawing, std::ios::binary) << kSmallGap;
    // Binds W1 at x = 0.3, away from both crossings, then moves to W2's crossing and clicks there.
    std::ofstream(File("s.jsonl"), std::ios::binary)
        << "{\"do\": \"start\"}\n"
           "{\"do\": \"click\", \"button\": 1, \"x\": 0.3, \"y\": 0.0004}\n"
           "{\"do\": \"move\", \"x\": 0.5, \"y\": 0.0004}\n"
           "{\"do\": \"click\", \"button\": 1, \"x\": 0.5, \"y\": 0.0004}\n"
           "{\"do\": \"terminate\"}\n";
    const Outcome session =
        Run({"run", drawing, "--script", File("s.jsonl"), "--trace", File("trace.jsonl")});
    ASSERT_EQ(session.status, 0) << session.err;
    std::vector<json> trace;
    std::istringstream lines(testing::ReadFile(m_folder / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        trace.push_back(json::parse(line));
    }
    ASSERT_GE(trace.size(), 4u);
    // The display may hold other items in any order, and without this flag a preview with no
    // circle would pass unnoticed.
    bool circled = false;
    for (const json& item : trace[2]["display"]) {
        if (item["item"] == "circle") {
            circled = true;
            // Twice the drawing's 0.00125, compared exactly.
            EXPECT_EQ(item["a"].get<double>(), 0.0025);
            EXPECT_EQ(item["b"].get<double>(), 0.0025);
        }
    }
    EXPECT_TRUE(circled) << trace[2].dump();
    const json& clicked = trace[3]["gaps"]["W1"];
    ASSERT_EQ(clicked.size(), 1u) << trace[3].dump();
    // The crossing at 0.5 less and plus 0.00125 gives 0.49875 and 0.50125.
    EXPECT_NEAR(clicked[0][0].get<double>(), 0.49875, 1e-12);
    EXPECT_NEAR(clicked[0][2].get<double>(), 0.50125, 1e-12);

    // Gap-all places the same gap at the other crossing, and leaves the clicked one.
    const Outcome all = Run({"gap-all", drawing, "--json"});
    ASSERT_EQ(all.status, 0) << all.err;
    const json summary = json::parse(all.out);
    ASSERT_EQ(summary["placed"].size(), 1u) << all.out;
    // The same size at W3's crossing: 0.7 less and plus 0.00125.
    EXPECT_NEAR(summary["placed"][0]["gap"][0].get<double>(), 0.69875, 1e-12);
    EXPECT_NEAR(summary["placed"][0]["gap"][2].get<double>(), 0.70125, 1e-12);
    ASSERT_EQ(summary["skipped"].size(), 1u);
    // The session recorded its gap at x = 0.5 in the database this run reads, so that crossing
    // counts as done.
    EXPECT_EQ(summary["skipped"][0]["reason"], "already gapped");
}

// On a 2.54 mm grid the standard gap would swallow the neighbouring wire: --gap sizes
// the gaps of one run in the drawing's units, and the file keeps its own size.
TEST_F(BatchVerbs, GapAllTakesTheGapSizeOfTheRunInTheDrawingsUnits) {
    const std::string drawing = File("grid.json");
    std::ofstream(drawing, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "mm", "objects": [
        {"id": "W1", "kind": "connector", "points": [[0, 0], [5.08, 0]]},
        {"id": "W2", "kind": "connector", "points": [[2.54, -2.54], [2.54, 2.54]]}]})";
    // The standard 3 mm either side is shortened to keep a stroke of W1 at each end.
    const Outcome standard = Run({"gap-all", drawing, "--json", "--dry-run"});
    ASSERT_EQ(standard.status, 0) << standard.err;
    const json shortened = json::parse(standard.out)["placed"];
    ASSERT_EQ(shortened.size(), 1u) << standard.out;
    // The crossing is at 2.54, and 3 mm to its left would be -0.46, beyond W1's start. The gap is
    // cut to 0.25 and 4.83, which leaves 0.25 mm of W1 at each end (5.08 - 4.83).
    EXPECT_NEAR(shortened[0]["gap"][0].get<double>(), 0.25, 1e-9);
    EXPECT_NEAR(shortened[0]["gap"][2].get<double>(), 4.83, 1e-9);

    const Outcome run =
        Run({"gap-all", drawing, "--json", "--gap", "0.5", "--save", File("out.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = json::parse(run.out);
    ASSERT_EQ(summary["placed"].size(), 1u) << run.out;
    EXPECT_EQ(summary["placed"][0]["connector"], "W1");
    // With 0.5 mm either side the gap fits as asked: 2.54 - 0.5 = 2.04 and 2.54 + 0.5 = 3.04.
    EXPECT_NEAR(summary["placed"][0]["gap"][0].get<double>(), 2.04, 1e-9);
    EXPECT_NEAR(summary["placed"][0]["gap"][2].get<double>(), 3.04, 1e-9);
    // The size given for one run must not turn into the drawing's own "gap" field, which later
    // runs would then use.
    EXPECT_EQ(json::parse(testing::ReadFile(File("out.json"))).count("gap"), 0u);

    // The fitting size: W1's room, a stroke short of each end, in 0.05 mm steps.
    const Outcome fitting = Run({"gap-all", drawing, "--json", "--dry-run", "--gap", "auto"});
    ASSERT_EQ(fitting.status, 0) << fitting.err;
    // From the crossing to either end of W1 is 2.54 mm; less the 0.25 mm stroke that leaves 2.29,
    // and the step of 0.05 at or below it is 2.25.
    EXPECT_NEAR(json::parse(fitting.out)["gap"].get<double>(), 2.25, 1e-9) << fitting.out;
    const Outcome told = Run({"gap-all", drawing, "--dry-run", "--gap=auto"});
    EXPECT_NE(told.out.find("the gap that fits: 2.25 either side"), std::string::npos) << told.out;
}

TEST_F(BatchVerbs, GapAllListsTheGapsGivenToTheOtherConnectorAndWhyOthersWereSkipped) {
    // W2 crosses W1 0.1 mm from its end: W2 takes the gap. W4 crosses W3 as near its own
    // end as W3's: neither has room.
    const std::string drawing =
        Drawing("ends.json", R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]},
        {"id": "W2", "kind": "connector", "points": [[0.9999, -0.5], [0.9999, 0.5]]},
        {"id": "W3", "kind": "connector", "points": [[0, 2], [1, 2]]},
        {"id": "W4", "kind": "connector", "points": [[0.9999, 1.9999], [0.9999, 3]]})");
    const Outcome run = Run({"gap-all", drawing, "--json", "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = json::parse(run.out);
    // W1 has only 0.0001 m left beyond the crossing, while W2 runs 0.5 m to both sides of it. The
    // entry names the connector that took the gap first and the one that had no room as "other".
    ASSERT_EQ(summary["handed_over"].size(), 1u) << run.out;
    EXPECT_EQ(summary["handed_over"][0]["connector"], "W2");
    EXPECT_EQ(summary["handed_over"][0]["other"], "W1");
    // W3 and W4 cross at (0.9999, 2), which is 0.0001 m from W3's end and as far from W4's start
    // at y = 1.9999. The handed-over crossing is not listed here as skipped.
    ASSERT_EQ(summary["skipped"].size(), 1u) << run.out;
    EXPECT_EQ(summary["skipped"][0]["connector"], "W3");
    EXPECT_EQ(summary["skipped"][0]["reason"], "no room");

    // The dry run above recorded nothing, so the same crossings are reported again, now as text
    // for people.
    const Outcome text = Run({"gap-all", drawing, "--dry-run"});
    EXPECT_NE(text.out.find("given to W2 at (0.9999, 0): no room for a visible gap on W1"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("no room for a visible gap on W3 or W4"), std::string::npos)
        << text.out;
}

// No --gap is given and the input is a KiCad schematic, not a morvane-drawing file. The size
// chosen has to leave no crossing skipped, so the two counts are equal.
TEST_F(BatchVerbs, GapAllOnASchematicGapsItAtTheSizeThatFitsIt) {
    const Outcome run =
        Run({"gap-all", MORVANE_DRAWINGS_DIR "/sources/muxdata.kicad_sch", "--json", "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = json::parse(run.out);
    EXPECT_EQ(summary["gap"].get<double>(), 0.0005);
    EXPECT_EQ(summary["gapped"], summary["crossings"]);
}

TEST_F(BatchVerbs, BadArgumentsAreRefusedBeforeAnythingChanges) {
    // Each row is refused for a reason of its own, such as an unknown rule, a connector that is
    // missing or is a line, a dry run asked to save, or a size that is not a positive finite
    // number. In the flip row "--at" has one coordinate, and the "--db" that Run appends stands
    // where the second should be.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"gap-all", kCrossings, "--rule", "diagonal"},
                                               {"gap-all", kCrossings, "--connector", "W9"},
                                               {"gap-all", kCrossings, "--connector", "L1"},
                                               {"gap-all", kCrossings, "--dry-run", "--save", "x"},
                                               {"gap-all", kCrossings, "--gap", "0"},
                                               {"gap-all", kCrossings, "--gap", "-0.5"},
                                               {"gap-all", kCrossings, "--gap", "inf"},
                                               {"gap-all", kCrossings, "--gap", "wide"},
                                               {"gap-all", kCrossings, "--gap", "AUTO"},
                                               {"flip", kCrossings, "--at", "0.5"}}) {
        // Names the failing row in the output. It reads the third and fourth words, so a new row
        // needs at least four.
        SCOPED_TRACE(arguments[2] + " " + arguments[3]);
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_FALSE(run.err.empty());
        // Checked inside the loop, so a row that did record something is the one reported.
        EXPECT_TRUE(Recorded(kCrossings).empty());
    }
}

}  // namespace
}  // namespace morvane::host
