/*
 * Checks that DynamicDisplay works as an ordered record of what was drawn on it. Geometries passed
 * to Add come back from Items as shape values that later edits to the source do not change, and
 * pictures take their place in the same sequence. Clear and Refresh are counted, and a listener
 * hears about refreshes only. Input that cannot be recorded raises an AutomationError and leaves
 * the list empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "Engine/DynamicDisplay.h"
#include "Engine/GeometryFactory.h"
#include "Engine/LineGeometry.h"
#include "Engine/Sheet.h"
#include "platform/AutomationError.h"

namespace morvane::engine {
namespace {

using platform::Ref;

TEST(DynamicDisplayRecord, KeepsCopiesOfWhatWasAddedInOrder) {
    DynamicDisplay display;
    GeometryFactory factory;
    const Ref<platform::ILine> line = factory.CreateLine();
    line->SetEnds(0.1, 0.2, 0.3, 0.2);
    const Ref<platform::ICircle> circle = factory.CreateCircle();
    circle->SetCenterAndSize(0.3, 0.2, 0.006, 0.006, 0.0);
    const Ref<platform::IPoint> point = factory.CreatePoint();
    point->Set(0.1, 0.2);
    const auto picture =
        std::make_shared<platform::Picture>(2, 1, 1, std::vector<std::uint32_t>{0}, 0);

    // One variable carries the style through three adds and changes in between, so every item must
    // hold the value it had at its own call: 7, then 3, then the lowest integer.
    std::int32_t style = 7;
    display.Add(point, style, 2, 0);
    display.AddPicture(0.104, 0.196, picture, 1);
    style = 3;
    display.Add(circle, style, 0, 0);
    // The lowest 32-bit value. It is written as a subtraction because 2147483648 does not fit a
    // 32-bit int, so it cannot simply be negated.
    style = -2147483647 - 1;
    display.Add(line, style, 1, 0);
    // Later changes to a geometry do not reach what the display holds.
    line->SetEnds(9, 9, 8, 8);

    const std::vector<DisplayItem>& items = display.Items();
    // Stops the test here on a wrong count, since the lines below index the first four items.
    ASSERT_EQ(items.size(), 4u);
    const auto& first = std::get<ShapeItem>(items[0]);
    EXPECT_EQ(std::get<PointShape>(first.shape).at, (Point{0.1, 0.2}));
    EXPECT_EQ(first.style, 7);
    EXPECT_EQ(first.mode, 2);
    const auto& second = std::get<PictureItem>(items[1]);
    // Shared pointers compare by identity, so the picture is held by reference, unlike the shapes,
    // which are copied.
    EXPECT_EQ(second.picture, picture);
    EXPECT_EQ(second.x, 0.104);
    EXPECT_EQ(second.flags, 1);
    const auto& circleShape = std::get<CircleShape>(std::get<ShapeItem>(items[2]).shape);
    // The size is kept as passed to SetCenterAndSize, 0.006, and is not halved to a radius.
    EXPECT_EQ(circleShape.a, 0.006);
    EXPECT_EQ(circleShape.centre, (Point{0.3, 0.2}));
    const auto& fourth = std::get<ShapeItem>(items[3]);
    EXPECT_EQ(std::get<LineShape>(fourth.shape).from, (Point{0.1, 0.2}));
    EXPECT_EQ(std::get<LineShape>(fourth.shape).to, (Point{0.3, 0.2}));
    EXPECT_EQ(fourth.style, -2147483647 - 1);
}

TEST(DynamicDisplayRecord, CountsClearsAndRefreshesAndTellsTheListener) {
    DynamicDisplay display;
    std::vector<std::size_t> heard;
    // Records how many items the display holds at the moment of the call, which shows what the
    // listener would see.
    display.SetRefreshListener([&](const DynamicDisplay& d) { heard.push_back(d.Items().size()); });
    GeometryFactory factory;
    std::int32_t style = 0;
    display.Add(factory.CreatePoint(), style, 0, 0);
    display.Refresh();
    display.Clear();
    display.Refresh();
    // Clearing an already empty display still counts, which is why two clears are expected below.
    display.Clear();
    EXPECT_EQ(display.ClearCount(), 2);
    EXPECT_EQ(display.RefreshCount(), 2);
    // One item at the first refresh and none after the clear. Four calls left two entries, so
    // Clear does not notify.
    EXPECT_EQ(heard, (std::vector<std::size_t>{1, 0}));
    display.ResetCounts();
    EXPECT_EQ(display.ClearCount(), 0);
    EXPECT_EQ(display.RefreshCount(), 0);
}

TEST(DynamicDisplayRecord, AddsADrawingObjectsGeometryAsAPolyline) {
    DynamicDisplay display;
    const Ref<DrawingObject> object =
        MakeDrawingObject(ObjectKind::Other, "S1", std::vector<Point>{{0, 0}, {1, 0}, {1, 1}});
    std::int32_t style = 0;
    display.Add(object->Geometry(), style, 0, 0);
    EXPECT_EQ(std::get<PolylineShape>(std::get<ShapeItem>(display.Items()[0]).shape).points.size(),
              3u);
}

TEST(DynamicDisplayRecord, RefusesWhatIsNotAnEngineGeometry) {
    DynamicDisplay display;
    std::int32_t style = 0;
    // A sheet converts to the parameter type, so this compiles and has to be refused at run time.
    EXPECT_THROW(display.Add(std::make_shared<Sheet>(), style, 0, 0), platform::AutomationError);
    EXPECT_THROW(display.Add(nullptr, style, 0, 0), platform::AutomationError);
    EXPECT_THROW(display.AddPicture(0, 0, nullptr, 1), platform::AutomationError);
    // A refused call must throw before it stores anything, or a partly made item would remain.
    EXPECT_TRUE(display.Items().empty());
}

}  // namespace
}  // namespace morvane::engine
