/*
 * Runs gap-all and the crossing search over whole drawings: a generated grid, stored real drawings
 * and KiCad demo sheets converted on the spot. Instead of listing expected gaps, it checks rules
 * that must hold for each gap placed, measured as distances along the connector's path, and asks
 * that at least 95% of the crossings be gapped. The thread tests run the same work with one thread
 * and with the thread count set to 0, and require identical results, order included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Batch/CrossingSearch.h"
#include "Batch/FittingGap.h"
#include "Batch/GapAll.h"
#include "Batch/GapRoom.h"
#include "BatchDrawing.h"
#include "Host/convert/ConvertError.h"
#include "Host/convert/DrawingImport.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/session/FittingGap.h"
#include "platform/Gap.h"

namespace morvane::batch {
namespace {

using namespace testing;

const char* const kRealDrawings[] = {"kicad_interf_u.json", "kicad_video_muxdata.json",
                                     "qet_perceuse_schema_f3.json"};

// Half the length of a gap: a full gap of this size is 0.0025 long, and crossings less than
// 0.00375 apart on a connector may share one.
constexpr double kSchematicHalfGap = 0.00125;

host::Drawing RealDrawing(const std::string& name) {
    return host::LoadDrawing(std::string(MORVANE_DRAWINGS_DIR) + "/" + name);
}

// Short connectors on a grid, each crossing a few others, with diagonal lines over
// them: more connectors than one piece of the parallel search takes.
host::Drawing Grid() {
    // Run j covers 0.04j + 0.0025 to 0.04j + 0.0375, leaving a break of 0.005 before the next. The
    // horizontal at y = 0.01 with j = 0 thus crosses the verticals at x = 0.01, 0.02 and 0.03.
    // Rows where i is a multiple of 4 fall in the breaks of the verticals and cross none of them.
    std::vector<Item> items;
    constexpr int kRows = 50;
    constexpr int kRuns = 25;
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kRuns; ++j) {
            const double y = 0.01 * i;
            const double x = 0.04 * j;
            // Taken before either item is added, so a pair shares one number, and the H or V in
            // front keeps the ids distinct: H0, V0, H2, V2 and so on.
            const std::string n = std::to_string(items.size());
            items.push_back({"H" + n, kConnector, {{x + 0.0025, y}, {x + 0.0375, y}}});
            items.push_back({"V" + n, kConnector, {{y, x + 0.0025}, {y, x + 0.0375}}});
        }
    }
    // These bring the drawing to 2520 items, 2500 of them connectors.
    for (int k = 0; k < 20; ++k) {
        items.push_back(
            {"L" + std::to_string(k), kLine, {{0.05 * k, 0.0013}, {0.05 * k + 0.2, 0.9013}}});
    }
    return DrawingOf(items);
}

// The grid and the real drawings, by name.
std::vector<std::pair<std::string, host::Drawing>> GridAndRealDrawings() {
    std::vector<std::pair<std::string, host::Drawing>> drawings = {{"grid", Grid()}};
    for (const char* name : kRealDrawings) {
        drawings.emplace_back(name, RealDrawing(name));
    }
    return drawings;
}

// Distance from the start of the path to the point on it nearest (x, y). This turns the ends of a
// gap into two numbers that can be compared with corners and with other gaps, however the path
// bends.
double Along(const engine::Path& path, const engine::PathStations& stations, double x, double y) {
    const engine::Nearest nearest = path.ClosestTo({x, y});
    return stations.At(nearest.segment, nearest.at);
}

// The distances along the path of its ends and of every vertex where it turns.
std::vector<double> CornersAndEnds(const engine::Path& path, const engine::PathStations& stations) {
    const std::span<const engine::Point> v = path.Vertices();
    std::vector<double> along = {0.0, stations.Length()};
    // The first and last vertices are left out because they already stand in the list as 0 and the
    // full length.
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        const double ux = v[i].x - v[i - 1].x;
        const double uy = v[i].y - v[i - 1].y;
        const double wx = v[i + 1].x - v[i].x;
        const double wy = v[i + 1].y - v[i].y;
        const double cross = ux * wy - uy * wx;
        const double dot = ux * wx + uy * wy;
        // The cross product is compared with the product of the two lengths, so the test depends
        // on the angle and not on the size of the segments. A path that doubles straight back has
        // a cross product of zero, which is why a negative dot product counts as well: (0,0),
        // (1,0), (0.5,0) gives -0.5. A vertex in the middle of a straight run is no corner, and a
        // gap may lie over it.
        if (std::fabs(cross) > 1e-9 * std::hypot(ux, uy) * std::hypot(wx, wy) || dot < 0.0) {
            along.push_back(stations.At(i, v[i]));
        }
    }
    return along;
}

// Gap-all of `drawing` with gaps of `half`: every gap holds its crossings on one straight
// run, a stroke clear of corners and ends, long enough to see, with at least a half-width
// of wire between it and the next; a second run adds nothing. Returns the share of the
// crossings gapped.
double ExpectGapsADraftsmanWouldSign(const host::Drawing& drawing, double half) {
    // The checks here are EXPECT only: googletest's ASSERT macros return without a value, so they
    // cannot be used in a function that returns one.
    GapAllOptions options;
    options.halfGap = half;
    host::EngineDrawing engine(drawing, {});
    const auto& objects = engine.Sheet()->AllObjects();
    const GapAllResult result = GapAll(*engine.Sheet(), options);
    // Each crossing found must be accounted for, either held by a gap or listed as skipped.
    EXPECT_EQ(result.Gapped() + result.skipped.size(), result.search.crossings.size());

    std::map<std::uint32_t, std::vector<std::pair<double, double>>> spans;
    for (const PlacedGap& gap : result.placed) {
        const platform::Gap& e = gap.ends;
        const std::string& id = objects[gap.connector]->Id();
        std::size_t held = 0;
        for (const Crossing& c : result.search.crossings) {
            // The gapped connector can be on either side of the crossing record, so both are
            // compared.
            if ((c.connector == gap.connector || c.other == gap.connector) && InGapBox(c.at, e)) {
                ++held;
            }
        }
        // The box may also hold crossings that the gap does not count, so this is a lower bound
        // and not an equality.
        EXPECT_GE(held, gap.crossings) << id;
        EXPECT_GE(gap.crossings, 1u) << id;

        // The sheet makes a view of the object when asked, which must outlive its path.
        const auto object = objects[gap.connector];
        const engine::Path& path = object->Polyline().GetPath();
        const engine::PathStations stations(path);
        const double from = Along(path, stations, e.x1, e.y1);
        const double to = Along(path, stations, e.x2, e.y2);
        // A gap may be shortened where room is tight, but not below the least visible size, unless
        // the requested half is itself smaller. The signed difference also requires the ends to be
        // stored in path order.
        EXPECT_GE(to - from, 2 * std::min(half, kLeastVisibleHalf) - 1e-9) << id;
        // Neighbours share a gap when less than three half-widths apart.
        EXPECT_LE(to - from, 2 * half + 3 * half * (gap.crossings - 1.0) + 1e-9) << id;
        for (const double corner : CornersAndEnds(path, stations)) {
            EXPECT_TRUE(corner <= from - kStroke + 1e-9 || corner >= to + kStroke - 1e-9)
                << id << " over a corner or an end at " << corner;
        }
        spans[gap.connector].emplace_back(from, to);
    }
    // Gaps are sorted by where they start on the path, so that only neighbours need comparing. Two
    // full gaps whose crossings are three half-widths apart leave exactly one half-width of wire:
    // with 0.00125, that is 0.00375 - 0.0025 = 0.00125.
    for (auto& [connector, along] : spans) {
        std::sort(along.begin(), along.end());
        for (std::size_t i = 1; i < along.size(); ++i) {
            EXPECT_GE(along[i].first - along[i - 1].second, half - 1e-9)
                << objects[connector]->Id() << " keeps a short stub";
        }
    }

    // The second run uses the same options on the drawing already gapped; it must neither place a
    // gap nor alter anything else.
    const host::Drawing once = engine.Current();
    EXPECT_TRUE(GapAll(*engine.Sheet(), options).placed.empty());
    EXPECT_EQ(engine.Current(), once);
    // A drawing without crossings counts as fully gapped, which avoids dividing zero by zero and
    // lets it pass the callers' threshold.
    return result.search.crossings.empty()
               ? 1.0
               : static_cast<double>(result.Gapped()) / result.search.crossings.size();
}

TEST(GapAllOnRealDrawings, GapsHoldTheirCrossingsOnOneStraightRunAndLeaveNoShortStub) {
    // The standard size, one fit for a schematic's grid, and the size that fits each.
    for (const char* name : kRealDrawings) {
        SCOPED_TRACE(name);
        const host::Drawing drawing = RealDrawing(name);
        host::EngineDrawing engine(drawing, {});
        // This engine serves only to work out the fitting size. The helper builds its own from the
        // untouched drawing, so no size starts from the gaps of another.
        const double fitting = FittingHalfGap(*engine.Sheet());
        for (const double half : {platform::kStandardHalfGap, kSchematicHalfGap, fitting}) {
            SCOPED_TRACE(half);
            EXPECT_GE(ExpectGapsADraftsmanWouldSign(drawing, half), 0.95);
        }
    }
}

// Each sheet of Debian's KiCad demos, converted with the gap that fits it.
TEST(GapAllOnRealDrawings, KicadDemosConvertedAreGappedAtTheirOwnSize) {
    if (!std::filesystem::is_directory(MORVANE_KICAD_DEMOS_DIR)) {
        GTEST_SKIP() << MORVANE_KICAD_DEMOS_DIR << " is missing: install kicad-demos";
    }
    std::size_t sheets = 0;
    std::size_t crossed = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(MORVANE_KICAD_DEMOS_DIR)) {
        if (entry.path().extension() != ".kicad_sch") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        host::ImportedDrawing imported;
        // Only a refusal by the converter is passed over; an exception of another type still fails
        // the test.
        try {
            imported = host::ImportDrawing(entry.path(), {});
        } catch (const host::ConvertError& refused) {
            // What the converter cannot read yet is its own tests' concern.
            std::cout << "not converted: " << refused.what() << '\n';
            continue;
        }
        ++sheets;
        // Fills in the drawing's own gap size, which the checks below read back and use as the
        // half-width.
        host::GiveFittingGap(imported.drawing);
        ASSERT_TRUE(imported.drawing.gap.has_value());
        const double half = *imported.drawing.gap;
        EXPECT_GE(half, kLeastVisibleHalf);
        EXPECT_LE(half, platform::kStandardHalfGap);
        host::EngineDrawing engine(imported.drawing, {});
        // Sheets with crossings are counted separately, since one without them scores 1.0 and
        // proves nothing about gaps.
        crossed += FindCrossings(*engine.Sheet(), {}).crossings.empty() ? 0 : 1;
        EXPECT_GE(ExpectGapsADraftsmanWouldSign(imported.drawing, half), 0.95);
    }
    // Without these minimums the test would pass even if every sheet had been refused or none had
    // a crossing.
    EXPECT_GE(sheets, 20u);
    EXPECT_GE(crossed, 10u);
}

// Coordinates are compared exactly, with no tolerance, because the number of threads must not
// change even the last bit. A failed ASSERT leaves only this helper, and the caller goes on to
// compare the drawings.
void ExpectSame(const GapAllResult& one, const GapAllResult& all) {
    ASSERT_EQ(one.placed.size(), all.placed.size());
    for (std::size_t i = 0; i < one.placed.size(); ++i) {
        EXPECT_EQ(one.placed[i].connector, all.placed[i].connector);
        EXPECT_EQ(one.placed[i].ends.x1, all.placed[i].ends.x1);
        EXPECT_EQ(one.placed[i].ends.y1, all.placed[i].ends.y1);
        EXPECT_EQ(one.placed[i].ends.x2, all.placed[i].ends.x2);
        EXPECT_EQ(one.placed[i].ends.y2, all.placed[i].ends.y2);
    }
    ASSERT_EQ(one.skipped.size(), all.skipped.size());
    for (std::size_t i = 0; i < one.skipped.size(); ++i) {
        EXPECT_EQ(one.skipped[i].interrupted, all.skipped[i].interrupted);
        EXPECT_EQ(one.skipped[i].crossing.at, all.skipped[i].crossing.at);
    }
    EXPECT_EQ(one.changed, all.changed);
    EXPECT_EQ(one.search.meetings, all.search.meetings);
}

TEST(GapAllThreads, OneThreadAndEveryCoreGiveTheSameGaps) {
    for (const auto& [name, drawing] : GridAndRealDrawings()) {
        SCOPED_TRACE(name);
        GapAllOptions one;
        one.threads = 1;
        // Wires in the grid stand 0.01 apart, more than three of these half-widths, so
        // neighbouring wire crossings on a connector are far enough apart for separate gaps.
        one.halfGap = kSchematicHalfGap;
        GapAllOptions all = one;
        all.threads = 0;
        // Gap-all changes the sheet it works on, so each run needs its own engine on the same
        // drawing.
        host::EngineDrawing first(drawing, {});
        host::EngineDrawing second(drawing, {});
        const GapAllResult a = GapAll(*first.Sheet(), one);
        const GapAllResult b = GapAll(*second.Sheet(), all);
        ASSERT_FALSE(a.placed.empty());
        ExpectSame(a, b);
        EXPECT_EQ(first.Current(), second.Current());
    }
}

// One thread writes the pieces straight into the result, several gather them after:
// the same crossings must come out in the same order either way.
TEST(GapAllThreads, OneThreadAndEveryCoreFindTheSameCrossingsInOrder) {
    for (const auto& [name, drawing] : GridAndRealDrawings()) {
        SCOPED_TRACE(name);
        host::EngineDrawing engine(drawing, {});
        SearchScope one;
        one.threads = 1;
        SearchScope all;
        all.threads = 0;
        const SearchResult a = FindCrossings(*engine.Sheet(), one);
        const SearchResult b = FindCrossings(*engine.Sheet(), all);
        // Two empty results would agree without showing anything, so the drawing must have
        // crossings; the equal sizes then make the indexing below valid.
        ASSERT_FALSE(a.crossings.empty());
        ASSERT_EQ(a.crossings.size(), b.crossings.size());
        // Crossings are matched index by index and not as a set, so the right crossings in a
        // different order also fail.
        for (std::size_t i = 0; i < a.crossings.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a.crossings[i].at, b.crossings[i].at);
            EXPECT_EQ(a.crossings[i].connector, b.crossings[i].connector);
            EXPECT_EQ(a.crossings[i].other, b.crossings[i].other);
            EXPECT_EQ(a.crossings[i].segmentOnConnector, b.crossings[i].segmentOnConnector);
            EXPECT_EQ(a.crossings[i].segmentOnOther, b.crossings[i].segmentOnOther);
            EXPECT_EQ(a.crossings[i].Interrupted(), b.crossings[i].Interrupted());
        }
        EXPECT_EQ(a.meetings, b.meetings);
    }
}

}  // namespace
}  // namespace morvane::batch
