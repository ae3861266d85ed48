/*
 * Mouse moves are sent to the bound command to check the feedback each one draws: markers on the
 * vertices first, then a cursor picture, a prompt and a preview that depend on the gap size and on
 * what lies nearest. AfterMarkers and PreviewPosition turn the journal and the display's items
 * into short results that the table in the first test can compare. Later tests cover what a move
 * keeps in the command's state, and how a failure in the handler differs from one in a procedure
 * it calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BoundCommand.h"

namespace morvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const std::string kGap = "Left click to gap or Right click to change connection";
const std::string kHeal = "Left click to heal or Right click to change connection";
const std::string kNoIntersection = "No intersecting connection, try using manual gapping";
const std::string kBegin = "Left click to begin manual gap or Right click to change connection";
const std::string kComplete =
    "Left click to complete manual gap or Right click to change connection";

// What one move did after the vertex markers, in call order: "picture N", "prompt",
// and "circle", "line" or "point" for each geometry added.
std::vector<std::string> AfterMarkers(const fake::World& world, std::size_t markers) {
    std::vector<std::string> done;
    // Counts the adds seen so far and pairs each with the display item of the same position. This
    // works only if the journal and the items cover the same stretch, so callers forget the
    // journal before the move, and the move itself clears the display.
    std::size_t item = 0;
    for (const fake::JournalEntry& entry : world.journal.Entries()) {
        if (entry.member == "EngineApplication.SetStatusPrompt") {
            done.push_back("prompt");
            continue;
        }
        if (entry.member != "DynamicDisplay.Add" && entry.member != "DynamicDisplay.AddPicture") {
            continue;
        }
        const fake::DisplayItem& added = world.display->items.at(item++);
        // The counter has already moved past this item, so with two markers the items at 0 and 1
        // are skipped and the one at 2 is the first reported.
        if (item <= markers) {
            continue;
        }
        if (added.IsPicture()) {
            done.push_back("picture " + std::to_string(added.picture->Number()));
        } else if (std::dynamic_pointer_cast<fake::Circle>(added.geometry)) {
            done.push_back("circle");
        } else if (std::dynamic_pointer_cast<fake::Line>(added.geometry)) {
            done.push_back("line");
        } else if (std::dynamic_pointer_cast<fake::Point>(added.geometry)) {
            done.push_back("point");
        }
    }
    return done;
}

// Where the first preview item lies: a circle's centre or a point.
std::optional<fake::Vertex> PreviewPosition(const fake::World& world, std::size_t markers) {
    // The search starts behind the vertex markers, because they are points too and would be taken
    // for the preview.
    for (std::size_t i = markers; i < world.display->items.size(); ++i) {
        const platform::Ref<platform::Object>& geometry = world.display->items[i].geometry;
        if (auto circle = std::dynamic_pointer_cast<fake::Circle>(geometry)) {
            return fake::Vertex{circle->centerX, circle->centerY};
        }
        if (auto point = std::dynamic_pointer_cast<fake::Point>(geometry)) {
            return fake::Vertex{point->x, point->y};
        }
    }
    // Reached when the preview is made of lines alone or there is none, as with a gapped crossing.
    return std::nullopt;
}

TEST(Hover, WhatLiesNearestDecidesCursorPromptAndPreview) {
    struct Case {
        std::string name;
        std::int32_t size;
        std::vector<fake::Gap> gaps;
        std::function<void(BoundCommand&)> arrange;
        double x;
        double y;
        std::vector<std::string> done;
        std::optional<std::string> prompt;
        std::optional<fake::Vertex> previewAt;
    };
    const auto nothing = [](BoundCommand&) {};
    // The activation has already found L1 and L2, so after narrowing the box search the scan is
    // run again by hand. The parts work on the command's own state, so the move sees the new,
    // empty result.
    const auto noCrossings = [](BoundCommand& d) {
        d.world.FindInBox({d.w1.graphic});
        d.Parts().scan.CheckForIntersections();
    };
    // Sets the fields the preview needs, as if a first manual click had been made at x = 0.5 on
    // W1.
    const auto manualFromHalf = [](BoundCommand& d) {
        d.State().m_bManualGapStarted = true;
        d.State().m_dGapX1 = 0.5;
        d.State().m_dGapY1 = 1.0;
    };
    // Picture 1 goes with the heal prompt and picture 2 with the others. The order matters: a
    // started manual gap draws its five lines before the picture and prompt, while the other
    // previews come after them. For example, (2.9, 1.2) is 0.1 from L2, so without a gap there the
    // circle is centred on the crossing at (3, 1).
    const std::vector<Case> cases{
        {"standard, crossing without a gap",
         kStandard,
         {},
         nothing,
         2.9,
         1.2,
         {"picture 2", "prompt", "circle"},
         kGap,
         fake::Vertex{3.0, 1.0}},
        {"standard, gapped crossing",
         kStandard,
         {kGapAtL2},
         nothing,
         2.9,
         1.2,
         {"picture 1", "prompt", "line", "line", "line", "line"},
         kHeal,
         std::nullopt},
        {"standard, orphan gap nearest",
         kStandard,
         {kGapAtL1, kOrphanAtTwo},
         nothing,
         2.0,
         1.01,
         {"picture 1", "prompt", "circle"},
         kHeal,
         fake::Vertex{2.0, 1.0}},
        {"standard, nothing found",
         kStandard,
         {},
         noCrossings,
         2.0,
         1.2,
         {"picture 2", "prompt"},
         kNoIntersection,
         std::nullopt},
        {"manual before the first point, on a stored gap",
         kManual,
         {kOrphanAtTwo},
         nothing,
         2.0,
         1.5,
         {"picture 1", "prompt", "point"},
         kHeal,
         fake::Vertex{2.0, 1.0}},
        {"manual before the first point, elsewhere",
         kManual,
         {kOrphanAtTwo},
         nothing,
         2.5,
         1.5,
         {"picture 2", "prompt", "point"},
         kBegin,
         fake::Vertex{2.5, 1.0}},
        {"manual after the first point",
         kManual,
         {kOrphanAtTwo},
         manualFromHalf,
         2.0,
         1.5,
         {"line", "line", "line", "line", "line", "picture 2", "prompt"},
         kComplete,
         std::nullopt},
        {"another size", 2, {kGapAtL1}, nothing, 1.0, 1.2, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundCommand drawing(c.gaps);
        drawing.Start();
        drawing.UseSize(c.size);
        c.arrange(drawing);
        // Arranging a case may scan again and so write to the journal, which must be empty before
        // the one move that is measured.
        drawing.Forget();
        drawing.Move(c.x, c.y);
        const fake::World& world = drawing.world;
        // W1 has two vertices, (0, 1) and (4, 1), and each gets a marker even when the size
        // matches no branch.
        const std::size_t markers = 2;
        EXPECT_THAT(AfterMarkers(world, markers), ElementsAreArray(c.done)) << drawing.Journal();
        if (c.prompt) {
            EXPECT_THAT(world.application->prompts, ElementsAre(*c.prompt));
        } else {
            EXPECT_THAT(world.application->prompts, IsEmpty());
        }
        const std::optional<fake::Vertex> at = PreviewPosition(world, markers);
        EXPECT_EQ(at.has_value(), c.previewAt.has_value());
        if (at && c.previewAt) {
            EXPECT_NEAR(at->x, c.previewAt->x, 1e-12);
            EXPECT_NEAR(at->y, c.previewAt->y, 1e-12);
        }
        // Clear and refresh are expected exactly once in each case, including the size that draws
        // nothing beyond the markers.
        EXPECT_EQ(world.display->clears, 1);
        EXPECT_EQ(world.display->refreshes, 1);
        EXPECT_THAT(world.reporter->reports, IsEmpty());
        EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
    }
}

TEST(Hover, ManualMarkerIsDrawnInTheDisplayStyleAsAPoint) {
    BoundCommand drawing;
    drawing.world.application->displayStyle = 11;
    drawing.Start();
    drawing.UseSize(kManual);
    drawing.Move(2.5, 1.5);
    // Before a first point is held, the manual marker is drawn after the picture and prompt, so it
    // is the last item.
    const fake::DisplayItem& marker = drawing.world.display->items.back();
    EXPECT_EQ(marker.style, 11);
    EXPECT_EQ(marker.mode, 2);
    EXPECT_EQ(marker.flags, 0);
}

// IsGapped would reset the first point that the manual preview draws from.
TEST(Hover, StartedManualGapDoesNotAskWhetherThePointIsGapped) {
    BoundCommand drawing({kOrphanAtTwo});
    drawing.Start();
    drawing.UseSize(kManual);
    drawing.State().m_bManualGapStarted = true;
    drawing.State().m_dGapX1 = 0.5;
    drawing.State().m_dGapY1 = 1.0;
    // The point projects to (2, 1), inside the stored gap, so a lookup would have found it. No
    // store call is made, and the first point at 0.5 survives for the next move.
    drawing.Move(2.0, 1.5);
    EXPECT_EQ(drawing.world.journal.CountOf("GapStore."), 0) << drawing.Journal();
    EXPECT_EQ(drawing.State().m_dGapX1, 0.5);
}

// The gap under the pointer is kept as the current gap, and a miss forgets it.
TEST(Hover, KeepsTheGapUnderThePointerAndForgetsItOnAMiss) {
    BoundCommand drawing({kGapAtL1});
    drawing.Start();
    // L1 at x = 1 is nearest and its gap is the first in the store, so the number kept is 1.
    drawing.Move(1.0, 1.2);
    EXPECT_EQ(drawing.State().CurrentGap(), kGapAtL1) << drawing.Journal();
    EXPECT_EQ(drawing.State().m_lGapIndex, 1);

    // L2 is nearest now and has no gap. The coordinates and the number must both return to zero,
    // or the gap at L1 would still pass for the current one.
    drawing.Move(3.0, 1.2);
    EXPECT_EQ(drawing.State().CurrentGap(), fake::Gap{});
    EXPECT_EQ(drawing.State().m_lGapIndex, 0);
}

TEST(Hover, NoConnectorBoundTouchesNothing) {
    BoundCommand drawing;
    drawing.Start(Preselected::Nothing);
    drawing.Move(1.0, 1.0);
    // Not even the display is cleared when nothing is bound.
    EXPECT_THAT(drawing.world.journal.Texts(), IsEmpty());
}

TEST(Hover, EveryVertexGetsOneMarkerFirst) {
    fake::World world;
    // The values are x and y in turn, so this bent wire has five vertices; the fourth, for
    // instance, is xy[6] and xy[7], or (3.0, 2.5).
    const std::vector<double> xy{0.0, 0.0, 1.0, 2.0, 2.0, 0.5, 3.0, 2.5, 4.0, 0.0};
    auto w = world.MakeConnector("W", xy);
    world.application->vertexStyle = 9;
    world.Select({w.connector});
    // The command is built by hand on its own world, because BoundCommand always draws and binds
    // the straight two-vertex W1.
    Gapping command(world.Site());
    world.commandControl->RaiseInitialize();
    world.display->items.clear();
    world.mouseControl->Move(2.0, 1.0);

    ASSERT_GE(world.display->items.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const fake::DisplayItem& item = world.display->items[i];
        const auto point = std::dynamic_pointer_cast<fake::Point>(item.geometry);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->x, xy[2 * i]);
        EXPECT_EQ(point->y, xy[2 * i + 1]);
        EXPECT_EQ(item.style, 9);
        EXPECT_EQ(item.mode, 2);
        EXPECT_EQ(item.flags, 0);
    }
    EXPECT_FALSE(std::dynamic_pointer_cast<fake::Point>(world.display->items[5].geometry))
        << "one marker a vertex";
    EXPECT_THAT(world.GeometriesHeldElsewhere(), IsEmpty());
}

TEST(Hover, NoVerticesNoMarkersButTheRestRuns) {
    BoundCommand drawing;
    drawing.Start();
    // The wire keeps its vertices and just the count is set to zero, so the marker loop has
    // nothing to do. The picture, prompt, preview and refresh must follow all the same.
    drawing.State().m_lVertexCount = 0;
    drawing.Move(2.9, 1.2);
    EXPECT_THAT(AfterMarkers(drawing.world, 0), ElementsAre("picture 2", "prompt", "circle"));
    EXPECT_EQ(drawing.world.display->refreshes, 1);
}

TEST(Hover, TheCursorPictureSitsBesideTheControlsPointerNotTheEventsPosition) {
    BoundCommand drawing;
    drawing.Start();
    drawing.world.mouseControl->pointerX = 2.5;
    drawing.world.mouseControl->pointerY = 1.5;
    // The mouse control is called directly, since BoundCommand::Move would first put the pointer
    // at the event's position and hide the difference.
    drawing.world.mouseControl->Move(2.9, 1.2);
    const auto& items = drawing.world.display->items;
    const auto picture = std::find_if(items.begin(), items.end(),
                                      [](const fake::DisplayItem& i) { return i.IsPicture(); });
    ASSERT_NE(picture, items.end());
    // The offset is 12 pixels at 0.001 units each, measured from the pointer at (2.5, 1.5) and not
    // from the event at (2.9, 1.2).
    EXPECT_DOUBLE_EQ(picture->x, 2.5 + 0.012);
    EXPECT_DOUBLE_EQ(picture->y, 1.5 - 0.012);
}

// A failure in the handler's own steps: reported once under its own name, and that
// move is not refreshed; the next move runs again.
TEST(HoverFailures, InTheHandlersOwnStepsSkipTheRefresh) {
    struct Case {
        std::string name;
        std::int32_t size;
        std::function<void(BoundCommand&)> arrange;
        std::int32_t number;
    };
    // The returned function runs long after this helper has returned, so it must hold copies of
    // the member name and number.
    const auto failOn = [](std::string member, std::int32_t number) {
        return [=](BoundCommand& d) { d.world.journal.FailOn(member, number); };
    };
    // Two cases depend on W1 having two vertices. A vertex count of 3 makes the marker loop read a
    // third vertex that is not in the array, which gives 9. For the manual marker, the first two
    // adds are the vertex markers, so the third is the one to fail.
    const std::vector<Case> cases{
        {"clearing the display", kStandard, failOn("DynamicDisplay.Clear", 5), 5},
        {"the geometry factory", kStandard, failOn("EngineApplication.GeometryFactory", 5), 5},
        {"the marker style", kStandard, failOn("EngineApplication.VertexStyle", 5), 5},
        {"a marker point", kStandard, failOn("GeometryFactory.CreatePoint", 7), 7},
        {"setting a marker", kStandard, failOn("Point.Set", 5), 5},
        {"adding a marker", kStandard, failOn("DynamicDisplay.Add", 5), 5},
        {"a vertex outside the array", kStandard,
         [](BoundCommand& d) { d.State().m_lVertexCount = 3; }, 9},
        {"the bar's gap size", kStandard, failOn("GapBar.GapSize", 5), 5},
        {"the crossing's geometry", kStandard,
         [](BoundCommand& d) {
             // L2 is nearest to (2.9, 1.2). The first read of its geometry belongs to the search,
             // which reports under its own name, so the second is failed to reach the handler's
             // own step.
             d.world.journal.FailOn("DrawingObject.GetGeometry", 13).Of("L2").OnCall(2);
         },
         13},
        {"the prompt", kStandard, failOn("EngineApplication.SetStatusPrompt", 5), 5},
        {"the manual marker", kManual,
         [](BoundCommand& d) { d.world.journal.FailOn("DynamicDisplay.Add", 5).OnCall(3); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundCommand drawing;
        drawing.Start();
        drawing.UseSize(c.size);
        c.arrange(drawing);
        drawing.Move(2.9, 1.2);
        EXPECT_THAT(drawing.world.reporter->Procedures(), ElementsAre("igMouse1_MouseMove"))
            << drawing.Journal();
        ASSERT_FALSE(drawing.world.reporter->reports.empty());
        EXPECT_EQ(drawing.world.reporter->reports[0].number, c.number);
        // The refresh is the handler's last step, so any failure before it leaves the count at
        // zero.
        EXPECT_EQ(drawing.world.display->refreshes, 0);

        drawing.world.journal.StopFailing();
        // Puts back W1's real count, which the case with a vertex outside the array had changed;
        // for the other cases it is already 2.
        drawing.State().m_lVertexCount = 2;
        drawing.Move(2.9, 1.2);
        EXPECT_EQ(drawing.world.display->refreshes, 1) << "the next move starts afresh";
    }
}

TEST(HoverFailures, ACalledProcedureReportsItselfAndTheMoveGoesOn) {
    BoundCommand drawing;
    drawing.Start();
    // FindClosestObject reports this failure itself and comes back without a crossing. The move
    // cannot tell that from an empty drawing, so it shows the no-intersection prompt and still
    // refreshes.
    drawing.world.journal.FailOn("Line.MinDistanceFromPoint", 5);
    drawing.Move(2.9, 1.2);
    EXPECT_THAT(drawing.world.reporter->Procedures(), ElementsAre("FindClosestObject"));
    EXPECT_THAT(drawing.world.application->prompts, ElementsAre(kNoIntersection));
    EXPECT_EQ(drawing.world.display->refreshes, 1);
}

}  // namespace
}  // namespace morvane::test
