#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "Host/records/DatabasePaths.h"
#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"
#include "convert/Ezdxf.h"

namespace morvane::host {
namespace {

using nlohmann::json;
using testing::Outcome;

// W1 runs along y = 0 from x = 0 to 1, crossed at x = 0.5 by W2; gap-all gives W1 the gap
// there. W1 also holds a gap of its own at x = 0.1, over no crossing.
constexpr const char* kW1 = R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]})";
constexpr const char* kW2 =
    R"({"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]})";
const Gap kManual{0.097, 0, 0.103, 0};
const Gap kAtHalf{0.497, 0, 0.503, 0};

struct Case {
    const char* name;
    // The objects of the drawing's second revision.
    std::string revised;
    // What becomes of W1's gap at its crossing with W2.
    const char* outcome;
    // Moved: where it lies now. Orphaned: why.
    std::optional<Gap> to = std::nullopt;
    const char* reason = "";
    // Gaps over no known crossing: W1's own, and any the revision gives of its own.
    int left = 1;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::string Objects(std::initializer_list<std::string> objects) {
    std::string joined;
    for (const std::string& object : objects) {
        joined += (joined.empty() ? "" : ", ") + object;
    }
    return joined;
}

std::string W2(const std::string& points, const std::string& gaps = "[]") {
    return R"({"id": "W2", "kind": "connector", "points": )" + points + R"(, "gaps": )" + gaps +
           "}";
}

std::vector<Case> Cases() {
    return {
        {"Unchanged", Objects({kW1, kW2}), "kept"},
        {"CrossingMovedInsideTheGap", Objects({kW1, W2("[[0.501, -0.5], [0.501, 0.5]]")}), "kept"},
        {"OtherMoved", Objects({kW1, W2("[[0.7, -0.5], [0.7, 0.5]]")}), "moved",
         Gap{0.697, 0, 0.703, 0}},
        {"OtherRerouted", Objects({kW1, W2("[[0.5, 0.5], [0.5, 0.3], [0.3, 0.3], [0.3, -0.5]]")}),
         "moved", Gap{0.297, 0, 0.303, 0}},
        // A stroke (0.25 mm) short of W1's corner at 0.902 leaves 1.75 mm of its run.
        {"MovedNearACornerIsShortened",
         Objects(
             {R"({"id": "W1", "kind": "connector", "points": [[0, 0], [0.902, 0], [0.902, 0.3]]})",
              W2("[[0.9, -0.5], [0.9, 0.5]]")}),
         "moved", Gap{0.89825, 0, 0.90175, 0}},
        {"OtherShortenedClearOfTheConnector", Objects({kW1, W2("[[0.5, 0.2], [0.5, 0.5]]")}),
         "orphaned", std::nullopt, "no crossing"},
        {"OtherDeleted", Objects({kW1}), "orphaned", std::nullopt, "gone"},
        {"NoRoomBeforeTheConnectorsEnd", Objects({kW1, W2("[[0.9999, -0.5], [0.9999, 0.5]]")}),
         "orphaned", std::nullopt, "no room"},
        {"TheNewCrossingIsGappedOnTheOther",
         Objects({kW1, W2("[[0.7, -0.5], [0.7, 0.5]]", "[[0.7, -0.003, 0.7, 0.003]]")}), "orphaned",
         std::nullopt, "already gapped", 2},
    };
}

class RefreshVerb : public ::testing::TestWithParam<Case> {
  protected:
    Outcome Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--db", Database()});
        return testing::RunHost(arguments, m_folder);
    }

    std::string Database() const { return (m_folder / "gaps.sqlite").string(); }

    // The drawing's revision, written over the one before: the same file and identity.
    std::string Revision(const std::string& objects) const {
        const std::string file = (m_folder / "plan.json").string();
        std::ofstream(file, std::ios::binary)
            << R"({"format": "morvane-drawing", "version": 1, "units": "m", "id": "plan", )"
            << R"("objects": [)" << objects << "]}";
        return file;
    }

    Gaps RecordedW1() {
        GapDatabase database(Database());
        return database.Recorded("plan").at("W1");
    }

    testing::TempFolder m_folder;
};

Gap GapOf(const json& ends) {
    return {ends[0], ends[1], ends[2], ends[3]};
}

void ExpectNear(const Gap& actual, const Gap& expected) {
    EXPECT_NEAR(actual.x1, expected.x1, 1e-12);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-12);
    EXPECT_NEAR(actual.x2, expected.x2, 1e-12);
    EXPECT_NEAR(actual.y2, expected.y2, 1e-12);
}

TEST_P(RefreshVerb, KeepsMovesOrOrphansTheGapAndLeavesTheOneOverNoCrossing) {
    const Case& c = GetParam();
    const std::string first = Objects(
        {R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]], "gaps": [[0.097, 0, 0.103, 0]]})",
         kW2});
    const Outcome gapped = Run({"gap-all", Revision(first)});
    ASSERT_EQ(gapped.status, 0) << gapped.err;
    ASSERT_EQ(RecordedW1(), (Gaps{kManual, kAtHalf}));

    const Outcome refreshed = Run({"refresh", Revision(c.revised), "--json", "--user", "rev2"});
    ASSERT_EQ(refreshed.status, 0) << refreshed.err;
    const json summary = json::parse(refreshed.out);
    EXPECT_EQ(summary["left"], c.left) << summary;
    EXPECT_TRUE(summary["recorded"].get<bool>());
    const std::string outcome = c.outcome;
    EXPECT_EQ(summary["kept"], outcome == "kept" ? 1 : 0) << summary;
    ASSERT_EQ(summary["moved"].size(), outcome == "moved" ? 1u : 0u) << summary;
    ASSERT_EQ(summary["orphaned"].size(), outcome == "orphaned" ? 1u : 0u) << summary;

    Gap now = kAtHalf;
    if (outcome == "moved") {
        const json& moved = summary["moved"][0];
        EXPECT_EQ(moved["connector"], "W1");
        EXPECT_EQ(moved["other"], "W2");
        EXPECT_EQ(GapOf(moved["from"]), kAtHalf);
        ExpectNear(GapOf(moved["to"]), *c.to);
        now = GapOf(moved["to"]);
    } else if (outcome == "orphaned") {
        const json& orphan = summary["orphaned"][0];
        EXPECT_EQ(orphan["connector"], "W1");
        EXPECT_EQ(orphan["other"], "W2");
        EXPECT_EQ(orphan["reason"], c.reason);
        EXPECT_EQ(GapOf(orphan["gap"]), kAtHalf);
    }
    // The manual gap stays first; the other keeps its place in the store.
    EXPECT_EQ(RecordedW1(), (Gaps{kManual, now}));
    // A move is a revision of W1 by the user named; nothing else is recorded.
    const std::vector<host::Revision> history = GapDatabase(Database()).History("plan");
    ASSERT_EQ(history.size(), outcome == "moved" ? 2u : 1u);
    EXPECT_EQ(history.back().author, outcome == "moved" ? std::string("rev2") : LoginName());

    // What moved remembers its crossing anew: a second refresh keeps it.
    const Outcome again = Run({"refresh", Revision(c.revised), "--json"});
    ASSERT_EQ(again.status, 0) << again.err;
    const json second = json::parse(again.out);
    EXPECT_TRUE(second["moved"].empty()) << second;
    EXPECT_EQ(second["kept"], outcome == "orphaned" ? 0 : 1) << second;
}

INSTANTIATE_TEST_SUITE_P(Revisions, RefreshVerb, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A sheet, in millimetres: A runs along y = 50 as two wires chained at x = 60 (the second
// of the smaller uuid), crossed by B, from its first wire, at x = 30 and, once B is moved
// in the sheet's text, from its second at x = 80.
std::string Sheet(const std::string& b) {
    return R"((kicad_sch (version 20211123) (generator eeschema)
  (uuid "e63e39d7-6ac0-4ffd-8aa3-1841a4541b55")
  (paper "A4")
  (wire (pts (xy 0 50) (xy 60 50)) (uuid "5a000000-0000-0000-0000-000000000002"))
  (wire (pts (xy 100 50) (xy 60 50)) (uuid "5a000000-0000-0000-0000-000000000001"))
  )" + b + R"(
))";
}

TEST(RefreshKicad, ASheetEditedInKicadKeepsItsConnectorIdsAndRefreshMovesItsGap) {
    testing::TempFolder folder;
    const std::string database = (folder / "gaps.sqlite").string();
    const std::string sheet = (folder / "plant.kicad_sch").string();
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--db", database});
        return testing::RunHost(arguments, folder);
    };
    const auto ids = [&] {
        const Outcome converted = testing::RunHost({"convert", sheet, "-"}, folder);
        EXPECT_EQ(converted.status, 0) << converted.err;
        std::vector<std::string> connectors;
        const json drawing = json::parse(converted.out);
        for (const json& object : drawing["objects"]) {
            if (object["kind"] == "connector") {
                connectors.push_back(object["id"]);
            }
        }
        return connectors;
    };
    constexpr const char* kB =
        R"((wire (pts (xy 30 0) (xy 30 100)) (uuid "5b000000-0000-0000-0000-000000000003")))";
    std::ofstream(sheet, std::ios::binary) << Sheet(kB);
    const std::vector<std::string> before = ids();
    EXPECT_EQ(before, (std::vector<std::string>{"5a000000-0000-0000-0000-000000000001",
                                                "5b000000-0000-0000-0000-000000000003"}));
    const Outcome gapped = run({"gap-all", sheet, "--json"});
    ASSERT_EQ(gapped.status, 0) << gapped.err;
    ASSERT_EQ(json::parse(gapped.out)["placed"].size(), 1u) << gapped.out;

    // In KiCad: B moved to x = 80, and A's wires written in the other order.
    std::string edited = Sheet(kB);
    edited.replace(edited.find("(xy 30 0) (xy 30 100)"), 21, "(xy 80 0) (xy 80 100)");
    const std::string first =
        "  (wire (pts (xy 0 50) (xy 60 50)) (uuid \"5a000000-0000-0000-0000-000000000002\"))\n";
    edited.erase(edited.find(first), first.size());
    edited.insert(edited.find("  (wire (pts (xy 80"), first);
    std::ofstream(sheet, std::ios::binary | std::ios::trunc) << edited;
    EXPECT_EQ(ids(), before);

    const Outcome refreshed = run({"refresh", sheet, "--json"});
    ASSERT_EQ(refreshed.status, 0) << refreshed.err;
    const json summary = json::parse(refreshed.out);
    ASSERT_EQ(summary["moved"].size(), 1u) << summary;
    const json& moved = summary["moved"][0];
    EXPECT_EQ(moved["connector"], before[0]);
    EXPECT_EQ(moved["other"], before[1]);
    const Gap from = GapOf(moved["from"]);
    const Gap to = GapOf(moved["to"]);
    EXPECT_NEAR(from.x1 + from.x2, 2 * 0.030, 1e-9);
    ExpectNear(to, {from.x1 + 0.050, from.y1, from.x2 + 0.050, from.y2});
    // The sheet's uuid is the drawing's identity.
    EXPECT_EQ(GapDatabase(database).Recorded("e63e39d7-6ac0-4ffd-8aa3-1841a4541b55").at(before[0]),
              (Gaps{to}));
}

// A DXF written by ezdxf, gapped, then edited by ezdxf as a CAD tool would: its connectors
// keep their ids by their entity handles, and refresh moves the gap.
TEST(RefreshDxf, ADrawingEditedInACadToolKeepsItsConnectorsByHandleAndRefreshMovesItsGap) {
    testing::TempFolder folder;
    const std::string database = (folder / "gaps.sqlite").string();
    const std::string plan = (folder / "plan.dxf").string();
    ASSERT_EQ(testing::RunEzdxf(folder,
                                "doc = ezdxf.new('R2010')\n"
                                "doc.layers.add('WIRE')\n"
                                "msp = doc.modelspace()\n"
                                "msp.add_line((0, 50), (100, 50), dxfattribs={'layer': 'WIRE'})\n"
                                "msp.add_line((30, 0), (30, 100), dxfattribs={'layer': 'WIRE'})\n"
                                "doc.saveas('" +
                                    plan + "')\n"),
              0);
    const Outcome gapped = testing::RunHost({"gap-all", plan, "--db", database}, folder);
    ASSERT_EQ(gapped.status, 0) << gapped.err;
    ASSERT_EQ(testing::RunEzdxf(folder, "doc = ezdxf.readfile('" + plan +
                                            "')\n"
                                            "for e in doc.modelspace():\n"
                                            "    if e.dxf.start.x == 30:\n"
                                            "        e.dxf.start = (45, 0)\n"
                                            "        e.dxf.end = (45, 100)\n"
                                            "doc.save()\n"),
              0);
    const Outcome refreshed =
        testing::RunHost({"refresh", plan, "--db", database, "--json"}, folder);
    ASSERT_EQ(refreshed.status, 0) << refreshed.err;
    const json summary = json::parse(refreshed.out);
    ASSERT_EQ(summary["moved"].size(), 1u) << summary;
    const Gap from = GapOf(summary["moved"][0]["from"]);
    const Gap to = GapOf(summary["moved"][0]["to"]);
    ExpectNear(to, {from.x1 + 15, from.y1, from.x2 + 15, from.y2});
}

}  // namespace
}  // namespace morvane::host
