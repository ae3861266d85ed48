/*
 * Runs the host program's gap-all, tidy and flip verbs on drawing files and checks the outcome
 * where it shows: in the exit status and printed text, in the saved drawing and in the gap
 * database. The fixture gives every run the same database path in the test's folder, and the tests
 * open that database themselves to read what was recorded. Dry runs and refused runs must leave
 * the records as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Host/DrawingFile.h"
#include "Host/GapDatabase.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using nlohmann::json;
using testing::kCrossings;
using testing::Outcome;

// GoogleTest builds a new fixture object for each test, so records carry over between the runs of
// one test but are not meant to reach another.
class BatchVerbs : public ::testing::Test {
  protected:
    Outcome Run(std::vector<std::string> arguments) {
        // The option goes last, after the verb's own arguments, so a verb whose last option lacks
        // a value finds --db in its place.
        arguments.insert(arguments.end(), {"--db", Database()});
        return testing::RunHost(arguments, m_folder);
    }

    std::string Database() const { return (m_folder / "gaps.sqlite").string(); }
    std::string File(const std::string& name) const { return (m_folder / name).string(); }

    std::string Drawing(const std::string& name, const std::string& objects) const {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed to a run. The objects come as a comma-separated list without
        // the enclosing brackets.
        std::ofstream(File(name), std::ios::binary)
            << R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [)"
            << objects << "]}";
        return File(name);
    }

    std::map<std::string, Gaps> Recorded(const std::string& drawing) {
        GapDatabase database(Database());
        // Records are looked up by the drawing's canonical path, and canonical throws unless the
        // file exists.
        return database.Recorded(std::filesystem::canonical(drawing).string());
    }

    // An unknown id gives the same empty result as an object without gaps, so compare it only with
    // gaps that are not empty.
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

TEST_F(BatchVerbs, GapAllGapsTheDrawingRecordsWhatItPlacedAndASecondRunAddsNothing) {
    const Outcome first = Run({"gap-all", kCrossings, "--json", "--save", File("gapped.json")});
    ASSERT_EQ(first.status, 0) << first.err;
    const json summary = json::parse(first.out);
    // Without at least one placed gap the comparisons below would hold between empty maps and
    // prove nothing.
    ASSERT_GT(summary["placed"].size(), 0u);
    EXPECT_TRUE(summary["recorded"].get<bool>());
    EXPECT_EQ(summary["gapped"].get<std::size_t>() + summary["skipped"].size(),
              summary["crossings"].get<std::size_t>());

    // The database and the saved drawing hold the same gaps, those the summary lists.
    const host::Drawing saved = LoadDrawing(File("gapped.json"));
    const std::map<std::string, Gaps> recorded = Recorded(kCrossings);
    std::map<std::string, Gaps> listed;
    for (const json& gap : summary["placed"]) {
        const json& e = gap["gap"];
        listed[gap["connector"]].push_back({e[0], e[1], e[2], e[3]});
    }
    // Whole maps are compared, so a connector recorded but not listed fails too.
    EXPECT_EQ(recorded, listed);
    for (const auto& [id, gaps] : listed) {
        EXPECT_EQ(GapsIn(saved, id), gaps) << id;
    }

    // This run is given the source drawing again, not gapped.json; what it shares with the first
    // run's results is the database.
    const Outcome second = Run({"gap-all", kCrossings, "--json"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(json::parse(second.out)["placed"].empty());
    EXPECT_EQ(Recorded(kCrossings), recorded);
}

TEST_F(BatchVerbs, ADryRunListsTheGapsButRecordsNothing) {
    const Outcome run = Run({"gap-all", kCrossings, "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("gaps would be placed"), std::string::npos) << run.out;
    EXPECT_TRUE(Recorded(kCrossings).empty());
}

TEST_F(BatchVerbs, TidyRemovesTheOrphanGapsAndRecordsTheConnector) {
    // W2 crosses W1 at (0.5, 0), inside the first gap, which runs from 0.497 to 0.503. Nothing
    // crosses at 0.2, so the second gap is the orphan.
    const std::string drawing =
        Drawing("orphans.json",
                R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],
                    "gaps": [[0.497, 0, 0.503, 0], [0.197, 0, 0.203, 0]]},
                   {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]})");
    const Outcome run = Run({"tidy", drawing, "--save", File("tidy.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("removed 1 orphan gaps"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("W1: (0.197, 0) - (0.203, 0)"), std::string::npos) << run.out;
    const Gaps kept{{0.497, 0, 0.503, 0}};
    EXPECT_EQ(GapsIn(LoadDrawing(File("tidy.json")), "W1"), kept);
    EXPECT_EQ(Recorded(drawing).at("W1"), kept);
}

TEST_F(BatchVerbs, FlipMovesAGapToTheOtherConnectorAndRefusesALine) {
    const std::string drawing =
        Drawing("flip.json",
                R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],
                    "gaps": [[0.497, 0, 0.503, 0]]},
                   {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]},
                   {"id": "L1", "kind": "line", "points": [[0.8, -0.5], [0.8, 0.5]]},
                   {"id": "W3", "kind": "connector", "points": [[0, 0.3], [1, 0.3]],
                    "gaps": [[0.797, 0.3, 0.803, 0.3]]})");
    // The point lies 0.001 off the crossing at (0.5, 0), so the gap must be found from nearby, not
    // only from an exact hit.
    const Outcome moved = Run({"flip", drawing, "--at", "0.5", "0.001"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_NE(moved.out.find("from W1 to W2"), std::string::npos) << moved.out;
    const std::map<std::string, Gaps> recorded = Recorded(drawing);
    // at() throws for a missing key, so W1 must still have an entry, with an empty list, after
    // losing its only gap.
    EXPECT_TRUE(recorded.at("W1").empty());
    ASSERT_EQ(recorded.at("W2").size(), 1u);
    // W2 runs upright at x = 0.5, so a gap along it starts at exactly that x.
    EXPECT_EQ(recorded.at("W2").front().x1, 0.5);

    // The gap on W3 spans 0.797 to 0.803 where L1 crosses at (0.8, 0.3). The request is well
    // formed but cannot be met, hence status 1 and not the 2 of bad arguments.
    const Outcome refused = Run({"flip", drawing, "--at", "0.8", "0.3"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("crosses line L1, which cannot take a gap"), std::string::npos)
        << refused.err;
    EXPECT_EQ(Recorded(drawing), recorded);
}

TEST_F(BatchVerbs, BadArgumentsAreRefusedBeforeAnythingChanges) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"gap-all", kCrossings, "--rule", "diagonal"},
                                               {"gap-all", kCrossings, "--connector", "W9"},
                                               {"gap-all", kCrossings, "--connector", "L1"},
                                               {"gap-all", kCrossings, "--dry-run", "--save", "x"},
                                               {"flip", kCrossings, "--at", "0.5"}}) {
        // The trace reads the third and fourth arguments, so each case needs at least four.
        SCOPED_TRACE(arguments[2] + " " + arguments[3]);
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_FALSE(run.err.empty());
        // The cases share one database, so a record left by any of them would fail this check from
        // then on.
        EXPECT_TRUE(Recorded(kCrossings).empty());
    }
}

}  // namespace
}  // namespace morvane::host
