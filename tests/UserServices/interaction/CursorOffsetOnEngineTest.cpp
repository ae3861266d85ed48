/*
 * The gapping command runs here against the engine's own sheet, window, display and mouse control,
 * with fakes left for the host, bar, reporter, message box and screen. SetUp draws and selects a
 * crossed wire and activates the command. The test then zooms, moves the mouse and measures in
 * pixels how far the cursor picture lies from the pointer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "Engine/Application.h"
#include "Engine/CommandControl.h"
#include "Engine/MouseControl.h"
#include "command/Gapping.h"
#include "support/World.h"

namespace morvane::test {
namespace {

// The command on the real engine, bound to W1 (along y = 0.1) which L1 crosses at
// x = 0.1; the host's side is the fakes'.
class OnTheEngine : public testing::Test {
  protected:
    void SetUp() override {
        auto sheet = std::make_shared<engine::Sheet>();
        const std::vector<engine::Point> wire{{0.02, 0.1}, {0.18, 0.1}};
        const std::vector<engine::Point> line{{0.1, 0.02}, {0.1, 0.18}};
        const auto w1 = sheet->Add(engine::ObjectKind::Connector, "W1", wire);
        sheet->Add(engine::ObjectKind::Line, "L1", line);
        w1->SetGaps(std::make_shared<fake::GapStore>(std::make_shared<fake::Journal>(), "W1.gaps"));
        auto document = std::make_shared<engine::Document>(sheet);
        // W1 has to be selected before RaiseInitialize, because the activation binds the
        // preselected connector.
        document->EngineSelectSet()->Replace({w1});
        window = std::make_shared<engine::Window>(1000, 800, 0.0002, engine::Point{0.1, 0.1});
        application = std::make_shared<engine::Application>(document, window);
        application->EngineRibbonBars()->Add("Gapping")->EngineControls()->Add(fakes.gapBar);
        fakes.host->radApplication = application;

        auto commandControl = std::make_shared<engine::CommandControl>(fakes.host, fakes.reporter);
        mouse = std::make_shared<engine::MouseControl>(application, fakes.reporter);
        command = std::make_unique<Gapping>(
            GappingSite{commandControl, mouse, fakes.reporter, fakes.messageBox, fakes.screen});
        commandControl->RaiseInitialize();
        // A failed assertion here keeps the test body from running. With nothing bound, a move
        // would draw no picture to measure.
        ASSERT_TRUE(command->State().m_oConnector);
    }

    // The cursor picture's offset from the pointer, in the window's pixels.
    engine::Point PictureOffsetInPixels() {
        const engine::PictureItem* picture = nullptr;
        for (const engine::DisplayItem& item : application->EngineDisplay()->Items()) {
            if (const auto* found = std::get_if<engine::PictureItem>(&item)) {
                picture = found;
            }
        }
        // ASSERT macros need a void function, so the failure is recorded by hand. The zero offset
        // returned also misses the expected 12.
        if (picture == nullptr) {
            ADD_FAILURE() << "no cursor picture";
            return {};
        }
        double pointerX = 0.0;
        double pointerY = 0.0;
        double pictureX = 0.0;
        double pictureY = 0.0;
        // Both positions go through the same window, so the difference is in pixels whatever the
        // zoom.
        window->ModelToPixel(mouse->PointerX(), mouse->PointerY(), pointerX, pointerY);
        window->ModelToPixel(picture->x, picture->y, pictureX, pictureY);
        return {pictureX - pointerX, pictureY - pointerY};
    }

    // Members are destroyed in reverse order, so the command goes first, while the mouse,
    // application and fakes it was built on still exist.
    fake::World fakes;
    platform::Ref<engine::Window> window;
    platform::Ref<engine::Application> application;
    platform::Ref<engine::MouseControl> mouse;
    std::unique_ptr<Gapping> command;
};

TEST_F(OnTheEngine, CursorPictureKeepsTwelvePixelsFromThePointerAtEveryZoom) {
    for (double factor : {1.0, 4.0, 0.1}) {
        SCOPED_TRACE(factor);
        window->Zoom(factor);
        // The move comes after the zoom because the picture is placed during a move, using the
        // scale of that moment.
        mouse->Move(0.1004, 0.1008);
        const engine::Point offset = PictureOffsetInPixels();
        EXPECT_NEAR(offset.x, 12.0, 1e-6);
        // Pixel rows grow downwards, so the offset is positive here although y falls in the model.
        EXPECT_NEAR(offset.y, 12.0, 1e-6) << "12 pixels down the screen";
    }
    EXPECT_THAT(fakes.reporter->reports, testing::IsEmpty());
}

}  // namespace
}  // namespace morvane::test
