/*
 * Tests the two controls through which a command receives its events: CommandControl for start and
 * end, MouseControl for clicks and moves. Recording sinks are sited on the controls and keep what
 * arrives, and can be told to throw after recording. Whatever a sink throws must end up in the
 * reporter and not in the caller, and later events must still be delivered. For the mouse, the
 * tests also check the pointer position and which object is located under it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/CommandControl.h"
#include "Engine/EngineError.h"
#include "Engine/MouseControl.h"
#include "platform/AutomationError.h"
#include "support/RecordingReporter.h"

namespace morvane::engine {
namespace {

using morvane::test::RecordingReporter;
using platform::Ref;

// Records each event before it throws, so a failing handler still shows that it was reached. The
// two handlers fail in different ways, an automation error and a plain C++ exception, because the
// control has to report both.
class CommandSink final : public platform::ICommandControlEvents {
  public:
    void Initialize() override {
        events.push_back("Initialize");
        if (fail) {
            platform::Raise(platform::ErrorNumber::ObjectNotSet);
        }
    }
    void Terminate() override {
        events.push_back("Terminate");
        if (fail) {
            throw std::runtime_error("terminate failed");
        }
    }
    std::vector<std::string> events;
    bool fail = false;
};

struct MouseEvent {
    std::string kind;
    std::int16_t button;
    double x;
    double y;
    Ref<platform::Object> located;
    // The control's pointer as the handler sees it.
    double pointerX;
    double pointerY;
};

// Keeps a reference to the control it listens to, so that it can read the pointer while an event
// is being delivered. The control must therefore outlive the sink.
class MouseSink final : public platform::IMouseControlEvents {
  public:
    explicit MouseSink(platform::IMouseControl& control) : m_control(control) {}

    void MouseClick(std::int16_t button, std::int32_t, double x, double y, std::int64_t,
                    const Ref<platform::Object>&, std::int32_t,
                    const Ref<platform::Object>& located) override {
        Record("click", button, x, y, located);
    }
    void MouseMove(std::int16_t button, std::int32_t, double x, double y, std::int64_t,
                   const Ref<platform::Object>&, std::int32_t,
                   const Ref<platform::Object>& located) override {
        Record("move", button, x, y, located);
    }

    std::vector<MouseEvent> events;
    bool fail = false;

  private:
    void Record(const std::string& kind, std::int16_t button, double x, double y,
                const Ref<platform::Object>& located) {
        // The pointer is read here, during delivery. Reading it after the call would not show
        // whether it was set before the event or only afterwards.
        events.push_back({kind, button, x, y, located, m_control.PointerX(), m_control.PointerY()});
        if (fail) {
            platform::Raise(platform::ErrorNumber::TypeMismatch);
        }
    }
    platform::IMouseControl& m_control;
};

TEST(CommandControlEvents, DeliversAndKeepsWhatTheCommandSets) {
    const auto host = std::make_shared<Sheet>();
    const auto reporter = std::make_shared<RecordingReporter>();
    CommandControl control(host, reporter);
    EXPECT_TRUE(platform::SameObject(control.Application(), host));
    control.RaiseInitialize();  // no sink yet: nothing happens

    CommandSink sink;
    // The control is given only an address, so the sink has to stay alive while events are raised.
    control.Site(&sink);
    control.RaiseInitialize();
    control.SetCommand(host);
    control.SetDone(true);
    control.RaiseTerminate();
    // Initialize appears once although it was raised twice: the event raised before there was a
    // sink is dropped, not kept for later.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"Initialize", "Terminate"}));
    EXPECT_TRUE(platform::SameObject(control.Command(), host));
    EXPECT_TRUE(control.Done());
    EXPECT_TRUE(reporter->reports.empty());
}

TEST(CommandControlEvents, ReportsWhatTheSinkThrowsAndGoesOn) {
    const auto reporter = std::make_shared<RecordingReporter>();
    CommandControl control(nullptr, reporter);
    CommandSink sink;
    sink.fail = true;
    control.Site(&sink);
    EXPECT_NO_THROW(control.RaiseInitialize());
    EXPECT_NO_THROW(control.RaiseTerminate());
    ASSERT_EQ(reporter->reports.size(), 2u);
    EXPECT_EQ(reporter->reports[0].procedure, "CommandControl::Initialize");
    // The number of the ObjectNotSet error that the sink raised.
    EXPECT_EQ(reporter->reports[0].number, 91);
    EXPECT_EQ(reporter->reports[1].procedure, "CommandControl::Terminate");
    // A standard exception's own text becomes the description.
    EXPECT_EQ(reporter->reports[1].description, "terminate failed");
}

class MouseControlFixture : public testing::Test {
  protected:
    // The body runs after all the members below are built, so the sink exists when it is sited. W1
    // lies along y = 0 and L1 along y = 1, added in that order, so AllObjects()[0] is W1 and [1]
    // is L1.
    MouseControlFixture() {
        sheet->Add(ObjectKind::Connector, "W1", std::vector<Point>{{0, 0}, {10, 0}});
        sheet->Add(ObjectKind::Line, "L1", std::vector<Point>{{0, 1}, {10, 1}});
        control.Site(&sink);
    }
    // The order of these members matters: the application needs the sheet and window, the control
    // needs the application and reporter, and the sink needs the control. Destruction runs in
    // reverse, so the sink goes before the control it refers to.
    Ref<Sheet> sheet = std::make_shared<Sheet>();
    Ref<Window> window = std::make_shared<Window>(100, 100, 0.01);
    Ref<Application> application =
        std::make_shared<Application>(std::make_shared<Document>(sheet), window);
    Ref<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    MouseControl control{application, reporter};
    MouseSink sink{control};
};

TEST_F(MouseControlFixture, PointerIsSetBeforeTheEventArrives) {
    control.Move(3.5, 0.25);
    control.Click(2, 4.0, 0.75, nullptr);
    // Stops the test here if an event is missing, since the lines below index into the list.
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].kind, "move");
    // A move is delivered with button 0.
    EXPECT_EQ(sink.events[0].button, 0);
    EXPECT_EQ(sink.events[0].pointerX, 3.5);
    EXPECT_EQ(sink.events[0].pointerY, 0.25);
    EXPECT_EQ(sink.events[1].kind, "click");
    EXPECT_EQ(sink.events[1].button, 2);
    EXPECT_EQ(sink.events[1].pointerX, 4.0);
    // The position also stays on the control once the event is over.
    EXPECT_EQ(control.PointerY(), 0.75);
}

TEST_F(MouseControlFixture, LocatesWithinAToleranceInPixelsAtTheWindowsZoom) {
    // 5 pixels at 0.01 units a pixel: 0.05.
    control.Click(1, 5, 0.04);
    // 0.96 is 0.04 below L1, within the 0.05 reach; the next click, at 0.5, is 0.5 from both lines
    // and finds neither.
    control.Click(1, 5, 0.96);
    control.Click(1, 5, 0.5);
    window->Zoom(0.1);  // 0.1 units a pixel: 0.5 reaches both lines
    // The reach is now 5 times 0.1, or 0.5. L1 is 0.4 away and within it, W1 is 0.6 away and
    // beyond it, so L1 is found.
    control.Click(1, 5, 0.6);
    ASSERT_EQ(sink.events.size(), 4u);
    EXPECT_TRUE(platform::SameObject(sink.events[0].located, sheet->AllObjects()[0]));
    EXPECT_TRUE(platform::SameObject(sink.events[1].located, sheet->AllObjects()[1]));
    EXPECT_FALSE(sink.events[2].located);
    EXPECT_TRUE(platform::SameObject(sink.events[3].located, sheet->AllObjects()[1]));
}

TEST_F(MouseControlFixture, TheCallerMayNameTheLocatedObject) {
    const Ref<platform::Object> named = sheet->AllObjects()[1];
    // The pointer is on W1 while L1 is named, so the result shows that the named object wins over
    // the search.
    control.Click(1, 5, 0, named);
    // Passing null says that nothing is located, even with the pointer on W1. Leaving the argument
    // out makes the control search instead.
    control.Move(5, 0, nullptr);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_TRUE(platform::SameObject(sink.events[0].located, named));
    EXPECT_FALSE(sink.events[1].located);
}

TEST_F(MouseControlFixture, ReportsWhatTheSinkThrowsAndDeliversTheNextEvent) {
    sink.fail = true;
    EXPECT_NO_THROW(control.Click(1, 5, 0));
    EXPECT_NO_THROW(control.Move(5, 0));
    sink.fail = false;
    control.Move(6, 0);
    // All three events reached the sink, as it records before it throws; only the first two led to
    // reports.
    EXPECT_EQ(sink.events.size(), 3u);
    ASSERT_EQ(reporter->reports.size(), 2u);
    EXPECT_EQ(reporter->reports[0].procedure, "MouseControl::MouseClick");
    // The number of the TypeMismatch error that the sink raises.
    EXPECT_EQ(reporter->reports[0].number, 13);
    EXPECT_EQ(reporter->reports[1].procedure, "MouseControl::MouseMove");
}

TEST_F(MouseControlFixture, ANonFinitePointerIsReportedNotDelivered) {
    control.Move(std::nan(""), 0);
    // The sink never hears of this move, so the report comes from the control's side and names the
    // engine as its source.
    EXPECT_TRUE(sink.events.empty());
    ASSERT_EQ(reporter->reports.size(), 1u);
    EXPECT_EQ(reporter->reports[0].source, kEngineSource);
}

TEST_F(MouseControlFixture, KeepsTheLocateHighlightSetting) {
    // Both values are set in turn, so a setter without effect fails whichever value the control
    // starts with.
    control.SetLocateHighlight(false);
    EXPECT_FALSE(control.LocateHighlight());
    control.SetLocateHighlight(true);
    EXPECT_TRUE(control.LocateHighlight());
}

}  // namespace
}  // namespace morvane::engine
