/*
 * Runs GapAll over small drawings and checks which connector gives way at each crossing, where its
 * gap lies and what is skipped. A table of cases feeds two tests: one compares the result and the
 * gaps then stored in the engine with the case, the other runs GapAll twice on one engine and
 * expects the second run to change nothing. A separate test covers ids that can't be gapped.
 * Coordinates and gap ends are written out by hand, so a change to the spacing rules means working
 * out the affected rows again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Batch/GapAll.h"
#include "BatchDrawing.h"

namespace morvane::batch {
namespace {

using namespace testing;

// Gaps are matched by position with the result's list, so a row must give them in the order GapAll
// places them, with ends running the way the wire is drawn.
struct ExpectedGap {
    std::string connector;
    host::Gap ends;
};

// `connector` is the one the rule picked to be interrupted, not the one that caused the skip:
// where W3 already holds the gap at x = 0.7, the skip still names W1.
struct ExpectedSkip {
    std::string connector;
    SkipReason reason;
};

// Rows fill this by position, so reordering or inserting fields shifts every row's meaning. A `{}`
// keeps the place of an earlier field when only `seen` or `handedOver` matters.
struct Case {
    const char* name;
    std::vector<Item> items;
    GapAllOptions options;
    std::vector<ExpectedGap> gaps;
    std::vector<ExpectedSkip> skipped = {};
    // A meeting that must have been seen and left without a gap.
    std::optional<MeetingKind> seen = std::nullopt;
    // Crossings whose gap went to the object the rule did not pick.
    std::size_t handedOver = 0;
};

// The option helpers leave what they don't set at its default, under which the rows expect the
// more horizontal connector to be gapped by 0.003 on each side of the crossing.
GapAllOptions Rule(GapRule rule) {
    GapAllOptions options;
    options.rule = rule;
    return options;
}

GapAllOptions Only(std::vector<std::string> connectors) {
    GapAllOptions options;
    options.connectors = std::move(connectors);
    return options;
}

GapAllOptions WithOther() {
    GapAllOptions options;
    options.includeOther = true;
    return options;
}

GapAllOptions Half(double half, GapRule rule = GapRule::Horizontal) {
    GapAllOptions options;
    options.halfGap = half;
    options.rule = rule;
    return options;
}

GapAllOptions DryRun() {
    GapAllOptions options;
    options.dryRun = true;
    return options;
}

const Item kLevel{"W1", kConnector, {{0, 0}, {1, 0}}};
Item Upright(std::string id, double x) {
    return {std::move(id), kConnector, {{x, -0.5}, {x, 0.5}}};
}
// Starts at 0.499 so that it crosses the upright leg of kBent at x = 0.5 but stays clear of an
// upright at 0.497, which would otherwise add a crossing of its own.
Item Level(std::string id, double y) {
    return {std::move(id), kConnector, {{0.499, y}, {0.6, y}}};
}
// Along x, then up at x = 0.5.
const Item kBent{"W1", kConnector, {{0, 0}, {0.5, 0}, {0.5, 0.5}}};

// Three wires 2.5 mm apart across three others: a gap of `half` on each of the level
// ones, shared or one a crossing.
Case Bundles(const char* name, double half) {
    std::vector<Item> items;
    std::vector<ExpectedGap> gaps;
    for (int i = 0; i < 3; ++i) {
        const double y = 0.0025 * i;
        items.push_back({"H" + std::to_string(i), kConnector, {{0, y}, {1, y}}});
    }
    for (int i = 0; i < 3; ++i) {
        items.push_back(Upright("V" + std::to_string(i), 0.5 + 0.0025 * i));
    }
    // Two gaps need one width, 2 * half, plus a stub of at least one half between them. With half
    // = 0.003 that is 0.009, more than the 0.0025 spacing, so the crossings share a gap; with
    // 0.0008 it is 0.0024, which just fits.
    const bool shared = 0.0025 < 3 * half;
    for (int i = 0; i < 3; ++i) {
        const double y = 0.0025 * i;
        const std::string id = "H" + std::to_string(i);
        if (shared) {
            // One gap from before the first upright at 0.5 to beyond the last at 0.505.
            gaps.push_back({id, {0.5 - half, y, 0.505 + half, y}});
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const double x = 0.5 + 0.0025 * k;
            gaps.push_back({id, {x - half, y, x + half, y}});
        }
    }
    return {name, std::move(items), Half(half), std::move(gaps)};
}

// Half a gap along a direction of slope 0.1, and along a diagonal.
const double kFlat = 0.003 / std::sqrt(1.01);
const double kDiagonal = 0.003 / std::sqrt(2.0);

std::vector<Case> Cases() {
    return {
        {"TheMoreHorizontalTakesTheGap",
         {kLevel, Upright("W2", 0.5)},
         {},
         {{"W1", {0.497, 0, 0.503, 0}}}},
        {"TheMoreHorizontalTakesTheGapWhenItComesLater",
         {Upright("W1", 0.5), {"W2", kConnector, {{0, 0}, {1, 0}}}},
         {},
         {{"W2", {0.497, 0, 0.503, 0}}}},
        {"TheVerticalRuleGapsTheUprightOne",
         {kLevel, Upright("W2", 0.5)},
         Rule(GapRule::Vertical),
         {{"W2", {0.5, -0.003, 0.5, 0.003}}}},
        {"TheLaterRuleGapsTheLaterWhateverItsDirection",
         {kLevel, Upright("W2", 0.5)},
         Rule(GapRule::Later),
         {{"W2", {0.5, -0.003, 0.5, 0.003}}}},
        {"NearDiagonalTheFlatterEarlierOneTakesIt",
         {{"W1", kConnector, {{0, 0.45}, {1, 0.55}}}, {"W2", kConnector, {{0.3, 0}, {0.7, 1}}}},
         {},
         {{"W1", {0.5 - kFlat, 0.5 - 0.1 * kFlat, 0.5 + kFlat, 0.5 + 0.1 * kFlat}}}},
        {"NearDiagonalTheSteeperLaterOneUnderTheVerticalRule",
         {{"W1", kConnector, {{0, 0.45}, {1, 0.55}}}, {"W2", kConnector, {{0.3, 0}, {0.7, 1}}}},
         Rule(GapRule::Vertical),
         {{"W2",
           {0.5 - 0.4 * 0.003 / std::sqrt(1.16), 0.5 - 0.003 / std::sqrt(1.16),
            0.5 + 0.4 * 0.003 / std::sqrt(1.16), 0.5 + 0.003 / std::sqrt(1.16)}}}},
        {"ATieGoesToTheLater",
         {{"W1", kConnector, {{0, 0}, {1, 1}}}, {"W2", kConnector, {{0, 1}, {1, 0}}}},
         {},
         {{"W2", {0.5 - kDiagonal, 0.5 + kDiagonal, 0.5 + kDiagonal, 0.5 - kDiagonal}}}},
        {"ATieGoesToTheLaterUnderTheVerticalRuleToo",
         {{"W1", kConnector, {{0, 0}, {1, 1}}}, {"W2", kConnector, {{0, 1}, {1, 0}}}},
         Rule(GapRule::Vertical),
         {{"W2", {0.5 - kDiagonal, 0.5 + kDiagonal, 0.5 + kDiagonal, 0.5 - kDiagonal}}}},
        {"AConnectorCrossingALineTakesTheGapWhateverTheRule",
         {{"L1", kLine, {{0, 0}, {1, 0}}}, Upright("W1", 0.5)},
         {},
         {{"W1", {0.5, -0.003, 0.5, 0.003}}}},
        {"AnOtherObjectIsPassedOverUnlessAskedFor",
         {{"S1", kOther, {{0, 0}, {1, 0}}}, Upright("W1", 0.5)},
         {},
         {}},
        {"AnOtherObjectIsGappedOnTheConnectorWhenAskedFor",
         {{"S1", kOther, {{0, 0}, {1, 0}}}, Upright("W1", 0.5)},
         WithOther(),
         {{"W1", {0.5, -0.003, 0.5, 0.003}}}},
        {"ATouchIsNoCrossing",
         {kLevel, {"W2", kConnector, {{0.4, 0.5}, {0.5, 0}, {0.6, 0.5}}}},
         {},
         {},
         {},
         MeetingKind::Touch},
        {"ATJointIsNoCrossing",
         {kLevel, {"W2", kConnector, {{0.5, 0}, {0.5, 0.5}}}},
         {},
         {},
         {},
         MeetingKind::TJoint},
        {"ASharedEndIsNoCrossing",
         {kLevel, {"W2", kConnector, {{1, 0}, {1, 1}}}},
         {},
         {},
         {},
         MeetingKind::SharedEnd},
        {"ACollinearOverlapIsNoCrossing",
         {kLevel, {"W2", kConnector, {{0.4, 0}, {0.6, 0}}}},
         {},
         {},
         {},
         MeetingKind::Overlap},
        {"ACrossingThroughABendGoesToTheOther",
         {{"W1", kConnector, {{0, 0}, {0.5, 0}, {1, 0.5}}}, Upright("W2", 0.5)},
         {},
         {{"W2", {0.5, -0.003, 0.5, 0.003}}},
         {},
         {},
         1},
        {"ACrossingNearABendGetsAShorterGap",
         {kBent, Upright("W2", 0.499)},
         {},
         {{"W1", {0.49825, 0, 0.49975, 0}}}},
        {"ACollinearVertexIsNoBend",
         {{"W1", kConnector, {{0, 0}, {0.5, 0}, {1, 0}}}, Upright("W2", 0.5005)},
         {},
         {{"W1", {0.4975, 0, 0.5035, 0}}}},
        {"ACrossingNearAnEndGetsAShorterGap",
         {kLevel, Upright("W2", 0.002), Upright("W3", 0.999)},
         {},
         {{"W1", {0.00025, 0, 0.00375, 0}}, {"W1", {0.99825, 0, 0.99975, 0}}}},
        {"ACrossingTooNearAnEndGoesToTheOther",
         {kLevel, Upright("W2", 0.9996)},
         {},
         {{"W2", {0.9996, -0.003, 0.9996, 0.003}}},
         {},
         {},
         1},
        {"ACrossingTooNearTheEndsOfBothIsSkipped",
         {kLevel, {"W2", kConnector, {{0.9996, -0.0004}, {0.9996, 0.5}}}},
         {},
         {},
         {{"W1", SkipReason::NoRoom}}},
        {"ACrossingOfALineTooNearAnEndIsSkipped",
         {{"L1", kLine, {{0, 0}, {1, 0}}}, {"W1", kConnector, {{0.5, -0.0004}, {0.5, 0.5}}}},
         {},
         {},
         {{"W1", SkipReason::NoRoom}}},
        {"CrossingsCloserThanAGapWidthShareOneGap",
         {kLevel, Upright("W2", 0.5), Upright("W3", 0.504), Upright("W4", 0.52)},
         {},
         {{"W1", {0.497, 0, 0.507, 0}}, {"W1", {0.517, 0, 0.523, 0}}}},
        {"CrossingsThatWouldLeaveAShortStubShareOneGap",
         {kLevel, Upright("W2", 0.5), Upright("W3", 0.508)},
         {},
         {{"W1", {0.497, 0, 0.511, 0}}}},
        {"GapsEitherSideOfABendLeaveAHalfWidthBetween",
         {Upright("W2", 0.497), Level("W3", 0.004), kBent},
         Rule(GapRule::Later),
         {{"W1", {0.49425, 0, 0.49975, 0}}, {"W1", {0.5, 0.00275, 0.5, 0.00525}}}},
        {"AGapThatWouldLeaveAShortStubAcrossABendIsSkipped",
         {Upright("W2", 0.497), Level("W3", 0.003), kBent},
         Rule(GapRule::Later),
         {{"W1", {0.49425, 0, 0.49975, 0}}},
         {{"W1", SkipReason::NextToAGap}}},
        Bundles("ABundleAcrossABundleSharesOneGapAWire", 0.003),
        Bundles("ABundleAcrossABundleWithSmallGapsOneACrossing", 0.0008),
        {"ACrossingAlreadyGappedOnEitherIsLeftAsItIs",
         {{"W1", kConnector, {{0, 0}, {1, 0}}, {{0.497, 0, 0.503, 0}}},
          Upright("W2", 0.5),
          {"W3", kConnector, {{0.7, -0.5}, {0.7, 0.5}}, {{0.7, -0.003, 0.7, 0.003}}},
          Upright("W4", 0.9)},
         {},
         {{"W1", {0.897, 0, 0.903, 0}}},
         {{"W1", SkipReason::AlreadyGapped}, {"W1", SkipReason::AlreadyGapped}}},
        {"TheConnectorsNamedLimitTheWork",
         {kLevel, Upright("W2", 0.5), {"W3", kConnector, {{0, 0.3}, {1, 0.3}}}},
         Only({"W3"}),
         {{"W3", {0.497, 0.3, 0.503, 0.3}}}},
        {"ADryRunStoresNothing",
         {kLevel, Upright("W2", 0.5)},
         DryRun(),
         {{"W1", {0.497, 0, 0.503, 0}}}},
    };
}

class GapAllCases : public ::testing::TestWithParam<Case> {};

// Compares end with end in order, so a gap with the right place but swapped ends fails.
void ExpectNear(const platform::Gap& got, const host::Gap& want) {
    constexpr double kTolerance = 1e-12;
    EXPECT_NEAR(got.x1, want.x1, kTolerance);
    EXPECT_NEAR(got.y1, want.y1, kTolerance);
    EXPECT_NEAR(got.x2, want.x2, kTolerance);
    EXPECT_NEAR(got.y2, want.y2, kTolerance);
}

TEST_P(GapAllCases, PlacesTheGapsOnTheConnectorsTheRulePicks) {
    const Case& c = GetParam();
    host::EngineDrawing engine(DrawingOf(c.items), {});
    const auto& objects = engine.Sheet()->AllObjects();
    const GapAllResult result = GapAll(*engine.Sheet(), c.options);

    // Fatal on a mismatch, since the loop below indexes both lists by the same position.
    ASSERT_EQ(result.placed.size(), c.gaps.size());
    std::map<std::string, host::Gaps> added;
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[result.placed[i].connector]->Id(), c.gaps[i].connector);
        ExpectNear(result.placed[i].ends, c.gaps[i].ends);
        const platform::Gap& e = result.placed[i].ends;
        // Takes the ends the run reported, not the ones in the row: those agree only to within the
        // tolerance, while the stores are compared below with EXPECT_EQ.
        added[c.gaps[i].connector].push_back({e.x1, e.y1, e.x2, e.y2});
    }
    ASSERT_EQ(result.skipped.size(), c.skipped.size());
    for (std::size_t i = 0; i < c.skipped.size(); ++i) {
        EXPECT_EQ(objects[result.skipped[i].interrupted]->Id(), c.skipped[i].connector);
        EXPECT_EQ(result.skipped[i].reason, c.skipped[i].reason);
    }
    // Every crossing is either gapped or skipped. Gapped() counts crossings, not gaps: three level
    // wires across three uprights make nine crossings, even when only three shared gaps are
    // placed.
    EXPECT_EQ(result.Gapped() + result.skipped.size(), result.search.crossings.size());
    if (c.seen) {
        // Without this, a row expecting no gaps would also pass if the search had missed the
        // meeting altogether.
        EXPECT_GT(result.search.meetings[static_cast<std::size_t>(*c.seen)], 0u);
    }
    EXPECT_EQ(result.HandedOver(), c.handedOver);

    // The stores hold what they held and, unless only tried, the gaps placed after it.
    for (const Item& item : c.items) {
        host::Gaps expected = item.gaps;
        // A dry run still reports the gaps it would place, so they are checked above but must not
        // turn up in the stores.
        if (!c.options.dryRun) {
            expected.insert(expected.end(), added[item.id].begin(), added[item.id].end());
        }
        EXPECT_EQ(GapsOf(engine, item.id), expected) << item.id;
    }
}

TEST_P(GapAllCases, ASecondRunAddsNothing) {
    const Case& c = GetParam();
    host::EngineDrawing engine(DrawingOf(c.items), {});
    GapAll(*engine.Sheet(), c.options);
    const host::Drawing once = engine.Current();
    const GapAllResult again = GapAll(*engine.Sheet(), c.options);
    // After a real run the crossings hold their gaps and are left alone. A dry run stored nothing,
    // so the second one may report the same gaps again; only the unchanged drawing is checked for
    // it.
    if (!c.options.dryRun) {
        EXPECT_TRUE(again.placed.empty());
    }
    EXPECT_EQ(engine.Current(), once);
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SmallDrawings, GapAllCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// L1 is in the drawing but is a line, and W9 isn't there at all; both are refused with the same
// exception.
TEST(GapAll, RefusesAnIdThatIsNoConnector) {
    host::EngineDrawing engine(DrawingOf({kLevel, {"L1", kLine, {{0, 1}, {1, 1}}}}), {});
    EXPECT_THROW(GapAll(*engine.Sheet(), Only({"L1"})), UnknownConnector);
    EXPECT_THROW(GapAll(*engine.Sheet(), Only({"W9"})), UnknownConnector);
}

}  // namespace
}  // namespace morvane::batch
