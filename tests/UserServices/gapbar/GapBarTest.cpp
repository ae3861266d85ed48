/*
 * Exercises a gap bar built against a fake screen and a recording reporter, mostly by sending
 * mouse clicks to its Qt widgets and reading back the bar's state. The screen's twips per pixel
 * turn into sizes and positions while the bar is constructed, so a test that needs other factors
 * or a failing screen must arrange that before it calls MakeBar. Clicks on the heal button travel
 * through the toolbar to the advised sinks, and what a sink throws ends up in the reporter.
 * Parameterized suites cover rounding, throwing sinks and a screen that stops answering part of
 * the way through initialization.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "BarFakes.h"
#include "gapbar/GapBar.h"
#include "platform/AutomationError.h"

namespace morvane::test {
namespace {

// GoogleTest builds a new fixture for every test, so each one starts with an empty reporter and a
// screen of 15 twips per pixel on both axes.
class GapBarTest : public ::testing::Test {
  protected:
    // Reads the screen member at the moment of the call, so replacing it afterwards has no effect
    // on this bar. The widget is shown and exposed first because the tests send it mouse events.
    // The check is EXPECT_TRUE since GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::shared_ptr<GapBar> MakeBar() {
        auto bar = std::make_shared<GapBar>(reporter, screen);
        bar->Widget().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar->Widget()));
        return bar;
    }

    // Toggles rather than sets: a second call switches gapping off again.
    static void ClickGapUngap(GapBar& bar) {
        QTest::mouseClick(&bar.Widget().Check1(), Qt::LeftButton);
    }
    // Sends the click to the button's widget, not to its handler, so a disabled button or toolbar
    // swallows it just as it would for a user.
    static void ClickHeal(GapBar& bar) {
        QTest::mouseClick(&bar.Widget().HealButtonWidget(), Qt::LeftButton);
    }
    static QStringList SizeItems(GapBar& bar) {
        QStringList items;
        for (int i = 0; i < bar.Widget().cboSize().count(); ++i) {
            items << bar.Widget().cboSize().itemText(i);
        }
        return items;
    }

    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>(15, 15);
};

struct PreferredSizeCase {
    const char* name;
    double twipsPerPixel;
    std::int32_t width;
    std::int32_t height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; without it a failure would print the row's raw bytes.
void PrintTo(const PreferredSizeCase& row, std::ostream* out) {
    *out << row.name;
}

class PreferredSize : public ::testing::TestWithParam<PreferredSizeCase> {};

// The bar is never shown here, as the preferred size is already known once the constructor
// returns.
TEST_P(PreferredSize, IsTheFirstRowInPixelsRoundedHalfToEven) {
    auto reporter = std::make_shared<RecordingReporter>();
    GapBar bar(reporter,
               std::make_shared<FakeScreen>(GetParam().twipsPerPixel, GetParam().twipsPerPixel));
    EXPECT_EQ(bar.PreferredWidth(), GetParam().width);
    EXPECT_EQ(bar.PreferredHeight(), GetParam().height);
    EXPECT_TRUE(reporter->reports.empty());
}

// The height of 795 twips gives 795 / 15 = 53 exactly and 795 / 12 = 66.25, which becomes 66. The
// widths agree with 4000 twips: 266.67 becomes 267, 333.33 becomes 333 and 666.67 becomes 667.
INSTANTIATE_TEST_SUITE_P(ScreenFactors, PreferredSize,
                         ::testing::Values(PreferredSizeCase{"At15TwipsPerPixel", 15, 267, 53},
                                           PreferredSizeCase{"At12TwipsPerPixel", 12, 333, 66},
                                           // 795 / 6 = 132.5 goes down to the even 132.
                                           PreferredSizeCase{"At6TwipsPerPixel", 6, 667, 132}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GapBarTest, NewBarStartsWithStandardGapsAndTheHealButtonOff) {
    auto bar = MakeBar();
    GapBarWidget& widget = bar->Widget();

    EXPECT_FALSE(bar->GappingEnabled());
    EXPECT_EQ(bar->GapSize(), 0);
    EXPECT_EQ(SizeItems(*bar), (QStringList{"Standard", "Manual"}));
    EXPECT_EQ(widget.cboSize().currentText(), "Standard");
    EXPECT_FALSE(widget.HealButton().isEnabled());
    EXPECT_FALSE(widget.HealButtonWidget().isEnabled());
    EXPECT_EQ(bar->PreferredDockState(), 0);
    EXPECT_FALSE(bar->RibbonBar());
    EXPECT_EQ(bar->Caption(), "Break\\Gapping");

    EXPECT_EQ(widget.Check1().text(), "Gap/Ungap");
    EXPECT_EQ(widget.Check1().checkState(), Qt::Unchecked);
    EXPECT_TRUE(widget.Check1().isEnabled());
    EXPECT_EQ(widget.lblSize().text(), "Size:");
    EXPECT_FALSE(widget.lblSize().isEnabled());
    EXPECT_FALSE(widget.cboSize().isEnabled());
    EXPECT_FALSE(widget.tbarButtons().isEnabled());
    ASSERT_EQ(widget.tbarButtons().actions().size(), 1);
    EXPECT_EQ(widget.HealButton().toolTip(), "Heal All Gaps on this object");
    // The tick says what it unlocks; the size's label and list share a tip naming each size.
    EXPECT_TRUE(widget.Check1().toolTip().contains("gap size"))
        << widget.Check1().toolTip().toStdString();
    EXPECT_EQ(widget.lblSize().toolTip(), widget.cboSize().toolTip());
    // Looks for each list entry followed by a colon, so a size added to the list without its own
    // line in the tip fails here.
    for (const QString& size : SizeItems(*bar)) {
        EXPECT_TRUE(widget.cboSize().toolTip().contains(size + ":")) << size.toStdString();
    }
    EXPECT_EQ(widget.lblStyle().text(), "Style:");
    EXPECT_TRUE(widget.lblStyle().isEnabled());
    // The text shows although the list is empty, so it does not come from an item.
    EXPECT_EQ(widget.icboStyle().currentText(), "cboStyle");
    EXPECT_EQ(widget.icboStyle().count(), 0);
    EXPECT_TRUE(reporter->reports.empty());
}

// Writing RibbonBar is accepted but has no effect, while the other setters store the value as
// given: even a height of -7 is neither clamped nor rejected.
TEST_F(GapBarTest, RibbonBarPropertiesReadBackWhatWasWrittenExceptRibbonBar) {
    auto bar = MakeBar();
    bar->SetRibbonBar(true);
    bar->SetCaption("Elsewhere");
    bar->SetPreferredWidth(400);
    bar->SetPreferredHeight(-7);
    bar->SetPreferredDockState(16);

    EXPECT_FALSE(bar->RibbonBar());
    EXPECT_EQ(bar->Caption(), "Elsewhere");
    EXPECT_EQ(bar->PreferredWidth(), 400);
    EXPECT_EQ(bar->PreferredHeight(), -7);
    EXPECT_EQ(bar->PreferredDockState(), 16);
}

// The control name is the Qt object name that findChild looks up, so renaming a widget's object
// breaks its row.
struct PlacementCase {
    const char* control;
    QRect pixels;
};

// Different factors across and down, so that a swapped axis shows.
TEST_F(GapBarTest, ControlsSitAtTheirTwipPositionsInPixelsOfEachAxis) {
    screen = std::make_shared<FakeScreen>(15, 12);
    auto bar = MakeBar();
    const PlacementCase cases[] = {
        {"Check1", QRect(4, 5, 81, 21)},     {"lblSize", QRect(80, 7, 29, 16)},
        {"cboSize", QRect(120, 0, 105, 26)}, {"tbarButtons", QRect(232, 0, 87, 31)},
        {"lblStyle", QRect(0, 70, 37, 16)},  {"icboStyle", QRect(40, 65, 105, 28)},
    };
    for (const auto& placement : cases) {
        SCOPED_TRACE(placement.control);
        auto* control = bar->Widget().findChild<QWidget*>(placement.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), placement.pixels);
    }
    // At 15 twips per pixel down, the same bar is 131 pixels high, or 1965 twips; at 12 that is
    // 163.75, rounded to 164. The width matches the other tests because the factor across is still
    // 15.
    EXPECT_EQ(bar->Widget().size(), QSize(348, 164));
}

TEST_F(GapBarTest, GapUngapSwitchesSizeAndToolbarAndKeepsTheChosenSize) {
    auto bar = MakeBar();
    GapBarWidget& widget = bar->Widget();

    ClickGapUngap(*bar);
    EXPECT_TRUE(bar->GappingEnabled());
    EXPECT_TRUE(widget.lblSize().isEnabled());
    EXPECT_TRUE(widget.cboSize().isEnabled());
    EXPECT_TRUE(widget.tbarButtons().isEnabled());

    // GapSize follows the list's index, so choosing entry 1, "Manual", must give 1, and that
    // choice has to survive the list being disabled and enabled again.
    widget.cboSize().setCurrentIndex(1);
    EXPECT_EQ(bar->GapSize(), 1);

    ClickGapUngap(*bar);
    EXPECT_FALSE(bar->GappingEnabled());
    EXPECT_FALSE(widget.lblSize().isEnabled());
    EXPECT_FALSE(widget.cboSize().isEnabled());
    EXPECT_FALSE(widget.tbarButtons().isEnabled());
    EXPECT_EQ(bar->GapSize(), 1);

    ClickGapUngap(*bar);
    EXPECT_TRUE(widget.cboSize().isEnabled());
    EXPECT_EQ(bar->GapSize(), 1);
    EXPECT_TRUE(reporter->reports.empty());
}

// Two independent conditions guard the click: the toolbar enabled by Gap/Ungap, and the button's
// own flag set by EnableHealButton. The steps try each one alone and then both together.
TEST_F(GapBarTest, HealButtonTakesClicksOnlyWhenSwitchAndCommandBothAllowIt) {
    auto bar = MakeBar();
    RecordingSink sink;
    bar->Advise(&sink);

    // The command enables the button while the switch is still off.
    bar->EnableHealButton(true);
    ClickHeal(*bar);
    EXPECT_EQ(sink.heals, 0);

    ClickGapUngap(*bar);
    ClickGapUngap(*bar);
    bar->EnableHealButton(true);
    // The button's own flag reads true even though its toolbar is disabled, which is why the next
    // click still must not reach the sink.
    EXPECT_TRUE(bar->Widget().HealButton().isEnabled());
    ClickHeal(*bar);
    EXPECT_EQ(sink.heals, 0) << "the unchecked switch blocks the enabled button";

    ClickGapUngap(*bar);
    ClickHeal(*bar);
    EXPECT_EQ(sink.heals, 1) << "the button's own state shows once the toolbar is on";

    bar->EnableHealButton(false);
    ClickHeal(*bar);
    EXPECT_EQ(sink.heals, 1) << "the command's switch blocks it with the toolbar on";
}

TEST_F(GapBarTest, OneClickRaisesHealAllGapsOnceToEachAdvisedSink) {
    auto bar = MakeBar();
    RecordingSink first;
    RecordingSink second;
    bar->Advise(&first);
    bar->Advise(&first);  // a second activation of the same command
    bar->Advise(&second);
    ClickGapUngap(*bar);
    bar->EnableHealButton(true);

    ClickHeal(*bar);
    EXPECT_EQ(first.heals, 1);
    EXPECT_EQ(second.heals, 1);

    // One Unadvise is enough although this sink was advised twice, so the bar keeps no count of
    // activations per sink.
    bar->Unadvise(&first);
    ClickHeal(*bar);
    EXPECT_EQ(first.heals, 1);
    EXPECT_EQ(second.heals, 2);
}

// The first sink removes the second while the event is being raised, so the bar has to notice
// changes to its sinks between calls. The handler is called directly, which needs neither the
// switch nor an enabled button. The order of the two Advise calls matters, since the removing sink
// must run first.
TEST_F(GapBarTest, SinkUnadvisedDuringHealAllGapsIsNotCalled) {
    auto bar = MakeBar();
    RecordingSink first;
    RecordingSink second;
    first.onHeal = [&] { bar->Unadvise(&second); };
    bar->Advise(&first);
    bar->Advise(&second);

    bar->tbarButtons_ButtonClick(1);
    EXPECT_EQ(first.heals, 1);
    EXPECT_EQ(second.heals, 0);
}

// The fail function runs inside HealAllGaps; the remaining fields are what the reporter must
// receive for it.
struct SinkFailureCase {
    const char* name;
    std::function<void()> fail;
    std::int32_t number;
    std::string source;
    std::string description;
};

void PrintTo(const SinkFailureCase& row, std::ostream* out) {
    *out << row.name;
}

// GapBarTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SinkFailure : public GapBarTest, public ::testing::WithParamInterface<SinkFailureCase> {};

TEST_P(SinkFailure, IsReportedAtTheQtBoundaryAndTheBarGoesOn) {
    auto bar = MakeBar();
    RecordingSink failing;
    failing.onHeal = GetParam().fail;
    bar->Advise(&failing);
    ClickGapUngap(*bar);
    bar->EnableHealButton(true);

    ClickHeal(*bar);
    // Stops the test when nothing was reported, because front() on an empty vector is undefined.
    ASSERT_EQ(reporter->reports.size(), 1u);
    const platform::ErrorReport& report = reporter->reports.front();
    EXPECT_EQ(report.procedure, "tbarButtons_ButtonClick");
    EXPECT_EQ(report.number, GetParam().number);
    EXPECT_EQ(report.source, GetParam().source);
    EXPECT_EQ(report.description, GetParam().description);
    EXPECT_EQ(report.style, 48);

    // Still switching and still raising its event.
    ClickGapUngap(*bar);
    EXPECT_FALSE(bar->GappingEnabled());
    ClickGapUngap(*bar);
    // The throwing sink has to go before the next click, or it would add a second report and break
    // the final count.
    bar->Unadvise(&failing);
    RecordingSink healthy;
    bar->Advise(&healthy);
    ClickHeal(*bar);
    EXPECT_EQ(healthy.heals, 1);
    EXPECT_EQ(reporter->reports.size(), 1u);
}

// An AutomationError keeps its own number, source and description. Any other standard exception is
// given the general automation failure number and the platform's source, with only its what() text
// carried over.
INSTANTIATE_TEST_SUITE_P(
    Thrown, SinkFailure,
    ::testing::Values(
        SinkFailureCase{"AutomationError",
                        [] { platform::Raise(1004, "GapStore", "The gap store is locked"); }, 1004,
                        "GapStore", "The gap store is locked"},
        SinkFailureCase{"StdException", [] { throw std::runtime_error("out of gaps"); },
                        static_cast<std::int32_t>(platform::ErrorNumber::AutomationFailure),
                        platform::kErrorSource, "out of gaps"}),
    [](const auto& info) { return std::string(info.param.name); });

struct InitializeFailureCase {
    const char* name;
    // The layout reads each axis once before UserControl_Initialize runs.
    int xAnswers;
    // A count of 1 is used up by the layout, so the next read of that axis raises; 1000 is more
    // than these tests use.
    int yAnswers;
    std::int32_t height;
};

void PrintTo(const InitializeFailureCase& row, std::ostream* out) {
    *out << row.name;
}

class InitializeFailure : public GapBarTest,
                          public ::testing::WithParamInterface<InitializeFailureCase> {};

// A failure inside UserControl_Initialize does not escape the constructor: the bar still exists,
// with the steps before the failure done and the later ones left out.
TEST_P(InitializeFailure, IsReportedAndSkipsTheRemainingSteps) {
    screen->FailXAfter(GetParam().xAnswers);
    screen->FailYAfter(GetParam().yAnswers);
    auto bar = MakeBar();

    ASSERT_EQ(reporter->reports.size(), 1u);
    const platform::ErrorReport& report = reporter->reports.front();
    EXPECT_EQ(report.procedure, "UserControl_Initialize");
    EXPECT_EQ(report.number, FakeScreen::kScreenError);
    EXPECT_EQ(report.source, "FakeScreen");
    EXPECT_EQ(report.description, "The screen cannot be read");
    EXPECT_EQ(report.helpFile, "");
    EXPECT_EQ(report.helpContext, 0);
    EXPECT_EQ(report.style, 48);
    EXPECT_EQ(report.reserved1, 0);
    EXPECT_EQ(report.reserved2, 0);

    EXPECT_EQ(bar->Caption(), "Break\\Gapping");
    EXPECT_EQ(bar->PreferredHeight(), GetParam().height);
    EXPECT_EQ(bar->PreferredWidth(), 0);
    // "Manual Gap" and the enabled heal button are the state before initialization finishes; a
    // complete run leaves "Manual" and a disabled button instead.
    EXPECT_EQ(SizeItems(*bar), (QStringList{"Standard", "Manual Gap"}));
    EXPECT_TRUE(bar->Widget().HealButton().isEnabled());
}

// The height is set before the width. When the second read down fails, both stay 0; when the
// second read across fails, the height is already 795 / 15 = 53 and only the width stays 0.
INSTANTIATE_TEST_SUITE_P(ScreenFails, InitializeFailure,
                         ::testing::Values(InitializeFailureCase{"AtTheHeight", 1000, 1, 0},
                                           InitializeFailureCase{"AtTheWidth", 1, 1000, 53}),
                         [](const auto& info) { return std::string(info.param.name); });

// Dividing by a factor of zero gives no finite pixel size, and the layout raises Overflow out of
// the constructor instead of sending it to the reporter.
TEST_F(GapBarTest, ScreenOfZeroTwipsPerPixelFailsConstructionWithOverflow) {
    try {
        GapBar bar(reporter, std::make_shared<FakeScreen>(0, 15));
        FAIL() << "a bar was laid out at an infinite size";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Number(), static_cast<std::int32_t>(platform::ErrorNumber::Overflow));
    }
}

// Catches a double delete when the ribbon that held the widget is destroyed first.
TEST_F(GapBarTest, WidgetDestroyedWithItsRibbonLeavesTheBarAnsweringError91) {
    auto bar = MakeBar();
    auto ribbon = std::make_unique<QWidget>();
    // Parenting hands ownership to the ribbon in Qt, so resetting the ribbon deletes the widget
    // while the bar is still alive.
    bar->Widget().setParent(ribbon.get());
    ribbon.reset();

    try {
        bar->GapSize();
        FAIL() << "GapSize answered without its list";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Number(), static_cast<std::int32_t>(platform::ErrorNumber::ObjectNotSet));
    }
    // Runs the bar's destructor inside the test, after its widget is gone, so that a second delete
    // would show up here.
    bar.reset();
}

TEST_F(GapBarTest, ScreenshotOfTheBarIsWrittenForALook) {
    auto bar = MakeBar();
    const QPixmap fresh = bar->Widget().grab();
    ClickGapUngap(*bar);
    bar->Widget().cboSize().setCurrentIndex(1);
    bar->EnableHealButton(true);
    const QPixmap gapping = bar->Widget().grab();

    const QDir folder(MORVANE_TEST_OUTPUT_DIR);
    // A grabbed pixmap is measured in device pixels, so this size holds for a device pixel ratio
    // of 1.
    EXPECT_EQ(fresh.size(), QSize(348, 131));
    EXPECT_NE(fresh.toImage(), gapping.toImage());
    // QPixmap::save returns false rather than creating a missing folder, so the output directory
    // must exist before the test runs.
    EXPECT_TRUE(fresh.save(folder.filePath("gapbar-new.png")));
    EXPECT_TRUE(gapping.save(folder.filePath("gapbar-gapping.png")));
}

}  // namespace
}  // namespace morvane::test
