/*
 * ShowCursor is called directly, without a mouse move, to check which picture it adds to the
 * display and where. The fixture starts the command, then gives the window and the pointer known
 * values and forgets the journal, so each expected position can be worked out by hand. Later tests
 * take away the display, pass unknown modes and make single platform calls fail, expecting a
 * report under ShowCursor's name and nothing shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BoundCommand.h"
#include "interaction/GappingCursorModes.h"
#include "resources/Pictures.h"

namespace morvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ShowCursor : public testing::Test {
  protected:
    void SetUp() override {
        drawing.Start();
        // Exact binary fractions, so that the offsets compare exactly.
        drawing.world.window->scale = 0.5;
        // The origin is not zero, so an offset taken from one converted pixel position would be
        // wrong by 10 or 20. Taken as the difference of two conversions, the origin cancels out.
        drawing.world.window->originX = 10.0;
        drawing.world.window->originY = 20.0;
        drawing.world.mouseControl->pointerX = 2.0;
        drawing.world.mouseControl->pointerY = 3.0;
        drawing.Forget();
    }

    BoundCommand drawing;
};

TEST_F(ShowCursor, ModeIsThePictureNumberTwelvePixelsFromThePointer) {
    const ImageList pictures = EnabledButtons();
    for (std::int32_t mode : {HEAL_CURSOR, GAP_CURSOR}) {
        SCOPED_TRACE(mode);
        // The display is shared by both passes, so it is emptied to leave one picture for each
        // mode.
        drawing.world.display->items.clear();
        drawing.command->ShowCursor(mode);
        ASSERT_EQ(drawing.world.display->items.size(), 1u);
        const fake::DisplayItem& item = drawing.world.display->items[0];
        ASSERT_TRUE(item.IsPicture());
        EXPECT_EQ(item.picture->Number(), mode);
        // The pixels are compared with the list BoundCommand also uses, so a right number on a
        // wrong image would still fail.
        EXPECT_EQ(item.picture->Pixels(), pictures.Item(mode)->Pixels());
        // 12 pixels right and 12 down: +6 in x, -6 in y with y up in the model.
        EXPECT_EQ(item.x, 8.0);
        EXPECT_EQ(item.y, -3.0);
        EXPECT_EQ(item.flags, 1);
    }
    EXPECT_THAT(drawing.world.reporter->reports, IsEmpty());
}

TEST_F(ShowCursor, AddsOnePictureAndNeitherClearsNorRefreshes) {
    drawing.command->ShowCursor(GAP_CURSOR);
    // With the pointer at (2, 3) and 0.5 units a pixel, 12 pixels give 2 + 6 = 8 and 3 - 6 = -3.
    // The last two arguments are picture 2 and the flags. Clearing and refreshing are left to the
    // caller.
    EXPECT_THAT(drawing.world.journal.Matching("DynamicDisplay."),
                ElementsAre("DynamicDisplay.AddPicture(8, -3, 2, 1)"));
    EXPECT_EQ(drawing.world.display->clears, 0);
    EXPECT_EQ(drawing.world.display->refreshes, 0);
}

TEST_F(ShowCursor, OffsetFollowsTheZoom) {
    // Both scales are powers of two, so dividing back gives exactly 12. At 0.125 the picture lies
    // at (3.5, 1.5).
    for (double scale : {0.5, 0.125}) {
        SCOPED_TRACE(scale);
        drawing.world.window->scale = scale;
        drawing.world.display->items.clear();
        drawing.command->ShowCursor(HEAL_CURSOR);
        ASSERT_EQ(drawing.world.display->items.size(), 1u);
        EXPECT_EQ((drawing.world.display->items[0].x - 2.0) / scale, 12.0);
        EXPECT_EQ((3.0 - drawing.world.display->items[0].y) / scale, 12.0);
    }
}

// The offset is worked out first, so a window that fails is reported even then.
TEST_F(ShowCursor, WithoutADisplayNothingIsShownAndOnlyTheWindowCanFail) {
    drawing.State().m_oDynDisplay.reset();
    drawing.command->ShowCursor(HEAL_CURSOR);
    EXPECT_THAT(drawing.world.display->items, IsEmpty());
    EXPECT_THAT(drawing.world.reporter->reports, IsEmpty());

    // The display is still gone here. The report shows that the conversion runs before the display
    // is looked at.
    drawing.world.journal.FailOn("Window.PixelToModel", 5);
    drawing.command->ShowCursor(HEAL_CURSOR);
    EXPECT_THAT(drawing.world.reporter->Procedures(), ElementsAre("ShowCursor"));
    EXPECT_THAT(drawing.world.display->items, IsEmpty());
}

TEST_F(ShowCursor, AnyOtherModeIsReported) {
    // Modes 1 and 2 are the valid pictures, so 0 and 3 are the nearest values outside the range on
    // either side.
    for (std::int32_t mode : {0, 3, -1}) {
        SCOPED_TRACE(mode);
        drawing.world.reporter->reports.clear();
        drawing.command->ShowCursor(mode);
        EXPECT_THAT(drawing.world.reporter->Procedures(), ElementsAre("ShowCursor"));
        EXPECT_THAT(drawing.world.display->items, IsEmpty());
    }
}

TEST_F(ShowCursor, FailuresAreReportedAndNothingIsShown) {
    struct Case {
        std::string name;
        std::function<void(BoundCommand&)> arrange;
        std::int32_t number;
    };
    const std::vector<Case> cases{
        {"no active window", [](BoundCommand& d) { d.world.application->window = nullptr; }, 91},
        {"something else as the window",
         [](BoundCommand& d) { d.world.application->window = d.world.MakePlainObject("X"); }, 13},
        {"the second conversion",
         [](BoundCommand& d) { d.world.journal.FailOn("Window.PixelToModel", 5).OnCall(2); }, 5},
        {"the pointer", [](BoundCommand& d) { d.world.journal.FailOn("MouseControl.PointerY", 5); },
         5},
        {"the display refusing the picture",
         [](BoundCommand& d) { d.world.journal.FailOn("DynamicDisplay.AddPicture", 5); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing is built for each case instead of using the fixture's, so that an injected
        // failure or a replaced window does not carry over into the next case.
        BoundCommand fresh;
        fresh.Start();
        c.arrange(fresh);
        fresh.command->ShowCursor(GAP_CURSOR);
        EXPECT_THAT(fresh.world.reporter->Procedures(), ElementsAre("ShowCursor"));
        ASSERT_FALSE(fresh.world.reporter->reports.empty());
        EXPECT_EQ(fresh.world.reporter->reports[0].number, c.number);
        EXPECT_THAT(fresh.world.display->items, IsEmpty());
    }
}

}  // namespace
}  // namespace morvane::test
