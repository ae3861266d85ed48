/*
 * Drives the bar control's event path from a Qt click to the host's sinks. Recording sinks are
 * advised on a control created through the registry, clicks on its widgets raise the event, and
 * the tests compare what each sink received or what the fake world's reporter was told. A click on
 * the heal button counts only once the switch has enabled the toolbar and a call has enabled the
 * button. The last tests join the bar to the gapping command and try the bar's client on another
 * kind of control.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ServerFixture.h"
#include "library/loader/GapBarClient.h"
#include "library/loader/ServerError.h"

namespace morvane::test {
namespace {

using loader::ControlRef;

// A host's event sink that records each event and may fail with an error of its own.
class RecordingSink {
  public:
    // The face holds a pointer back to this object, so an advised sink must stay where it is; a
    // copy would carry a face that still names the original as its owner.
    RecordingSink() : m_face{{&kVtbl}, this} {}

    MvEventSink* Face() { return &m_face.sink; }

    std::vector<std::int32_t> received;
    // Zero lets Invoke succeed; any other value becomes the error number it reports.
    std::int32_t failWith = 0;

  private:
    // The sink must stay the first member: Invoke gets only a pointer to it and casts that back to
    // the whole face to reach the owner.
    struct SinkFace {
        MvEventSink sink;
        RecordingSink* owner;
    };
    // Allocates with malloc, one byte more than the length for the terminator. Invoke leaves the
    // result in the caller's error record and does not free it.
    static char* Copy(const char* text) {
        char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
        std::strcpy(copy, text);
        return copy;
    }
    static MvResult Invoke(MvEventSink* self, std::int32_t memberId, MvValue*, std::uint32_t,
                           MvErrorInfo* error) {
        RecordingSink& sink = *reinterpret_cast<SinkFace*>(self)->owner;
        // Recorded before the failure check, so a failing sink still shows which event reached it.
        sink.received.push_back(memberId);
        if (sink.failWith == 0) {
            return MV_S_OK;
        }
        error->number = sink.failWith;
        error->source = Copy("Host");
        error->description = Copy("the host's handler failed");
        return MV_DISP_E_EXCEPTION;
    }
    static constexpr MvEventSinkVtbl kVtbl = {&RecordingSink::Invoke};

    SinkFace m_face;
};

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed call
// the test carries on with whatever the cookie holds.
std::uint32_t Advise(const ControlRef& control, RecordingSink& sink) {
    std::uint32_t cookie = 0;
    EXPECT_EQ(control.Get()->vtbl->Advise(control.Get(), sink.Face(), &cookie), MV_S_OK);
    return cookie;
}

// Hands back the raw result, since one test expects both a success and a refusal.
MvResult Unadvise(const ControlRef& control, std::uint32_t cookie) {
    return control.Get()->vtbl->Unadvise(control.Get(), cookie);
}

// Makes the heal button clickable: the switch enables the toolbar, the command's call
// the button.
void EnableHeal(const ControlRef& bar, const BarWidgets& widgets) {
    widgets.ClickGapUngap();
    bar.Call(dispid::EnableHealButton, {true});
}

TEST_F(ServerTest, HealButtonRaisesHealAllGapsOnceThroughTheEventInterface) {
    const ControlRef bar = CreateGapBar();
    const BarWidgets widgets(bar);
    RecordingSink first;
    RecordingSink second;
    const std::uint32_t firstCookie = Advise(bar, first);
    Advise(bar, second);
    EnableHeal(bar, widgets);

    widgets.ClickHeal();
    EXPECT_EQ(first.received, std::vector<std::int32_t>{1});
    EXPECT_EQ(second.received, std::vector<std::int32_t>{1});

    // From here only the second sink is connected, so the next click leaves the first at {1} and
    // takes the second to {1, 1}. Using the same cookie again must then find no connection.
    ASSERT_EQ(Unadvise(bar, firstCookie), MV_S_OK);
    widgets.ClickHeal();
    EXPECT_EQ(first.received, std::vector<std::int32_t>{1}) << "unadvised, it hears no more";
    EXPECT_EQ(second.received, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(Unadvise(bar, firstCookie), MV_CONNECT_E_NOCONNECTION);
}

// The switch alone is not enough: without the EnableHealButton call the click must reach no sink.
TEST_F(ServerTest, ADisabledHealButtonRaisesNothing) {
    const ControlRef bar = CreateGapBar();
    const BarWidgets widgets(bar);
    RecordingSink sink;
    Advise(bar, sink);
    widgets.ClickGapUngap();
    widgets.ClickHeal();
    EXPECT_TRUE(sink.received.empty());
}

// The event goes back to the bar, which has no handler of its own: its Qt boundary
// reports the sink's error.
TEST_F(ServerTest, ASinksErrorGoesBackToTheBarAndIsReportedThere) {
    const ControlRef bar = CreateGapBar();
    const BarWidgets widgets(bar);
    RecordingSink failing;
    failing.failWith = 5;
    RecordingSink after;
    // The failing sink has to be advised first. The empty list of the second one shows that the
    // round ended early only because its turn comes later.
    Advise(bar, failing);
    Advise(bar, after);
    EnableHeal(bar, widgets);

    widgets.ClickHeal();
    ASSERT_EQ(world.reporter->reports.size(), 1u);
    EXPECT_EQ(world.reporter->reports[0].number, 5);
    EXPECT_EQ(world.reporter->reports[0].source, "Host");
    EXPECT_EQ(world.reporter->reports[0].procedure, "tbarButtons_ButtonClick");
    EXPECT_TRUE(after.received.empty()) << "the round stops at the failure";
}

// Both controls made through the registry, the bar on the host's ribbon as the host
// sees it through _GapBar: the command finds it, keeps its heal button in step and
// heals on its event.
TEST_F(ServerTest, GappingHealsAllGapsWhenTheRegisteredBarRaisesHealAllGaps) {
    const ControlRef bar = CreateGapBar();
    const BarWidgets widgets(bar);
    // Puts the bar where the command will look for it, so this comes before the command is
    // initialised.
    world.gapBarControl->object = loader::GapBarClient::Attach(bar);

    const auto wire = world.MakeConnector("W1", {0.0, 0.0, 1.0, 0.0});
    world.MakeLineCrossing("L1", 0.5, -0.5, 0.5, 0.5);
    // The gap runs from x = 0.497 to 0.503, centred on x = 0.5, where the line L1 crosses the wire
    // at y = 0.
    const auto gaps = world.GiveGaps(wire, {{0.497, 0.0, 0.503, 0.0}});
    world.Select({wire.connector});

    const ControlRef gapping = CreateGapping();
    gapping.Call(dispid::Command_Initialize,
                 {platform::Ref<platform::Object>(world.MakePlainObject("BasicCmd"))});
    world.commandControl->RaiseInitialize();
    ASSERT_TRUE(world.reporter->reports.empty()) << world.journal.Dump();
    EXPECT_TRUE(widgets.HealButton().isEnabled()) << "the command enabled it: gaps are stored";

    // The command has already enabled the button; the switch enables the toolbar around it, so
    // that the next click gets through.
    widgets.ClickGapUngap();
    widgets.ClickHeal();
    EXPECT_TRUE(gaps->gaps.empty());
    EXPECT_FALSE(widgets.HealButton().isEnabled()) << "nothing left to heal";
    EXPECT_TRUE(world.reporter->reports.empty());
}

// A Gapping control is a genuine control of the same library, so the refusal must come from what
// it is, not from a failed creation.
TEST_F(ServerTest, TheBarsClientRefusesAControlThatIsNoBar) {
    EXPECT_THROW(loader::GapBarClient::Attach(CreateGapping()), loader::ServerError);
}

}  // namespace
}  // namespace morvane::test
