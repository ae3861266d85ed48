/*
 * Drives the two controls through their dispatch interface, by numeric identifier, against the
 * fake host world that the ServerTest fixture supplies. Most tests go through ControlRef, which
 * turns C++ values into call arguments and failures into exceptions; one calls Invoke through the
 * raw vtable to look at the bits that cross. Effects are then read from the fakes or from the
 * bar's widgets. Several tests raise the command control's initialize event before calling a
 * member, because those members work on state that the event sets up.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "library/loader/ServerError.h"
#include "platform/AutomationError.h"
#include "resources/Pictures.h"

namespace morvane::test {
namespace {

using loader::ControlRef;
using loader::ServerError;
using loader::Value;

// One property's expected course. readBack is separate from put because a property may accept a
// value and still not return it: RibbonBar is put as true and reads false again.
struct PropertyRow {
    const char* name;
    std::int32_t id;
    Value initial;
    Value put;
    Value readBack;
};

// Looks the name up, then reads, writes and reads again by identifier. The first read must come
// before the put, since it checks the value a new control starts with; the control passed in
// therefore has to be fresh.
void ExpectProperties(const ControlRef& control, const std::vector<PropertyRow>& rows) {
    for (const PropertyRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control.MemberId(row.name), row.id);
        EXPECT_EQ(control.Get(row.id), row.initial);
        control.Put(row.id, row.put);
        EXPECT_EQ(control.Get(row.id), row.readBack);
    }
}

// At 15 twips a pixel (the fake screen).
TEST_F(ServerTest, GappingPropertiesAreReachedByTheirIdentifiers) {
    ExpectProperties(CreateGapping(),
                     {
                         {"RibbonBar", 0x68030004, false, true, false},
                         {"Caption", 0x68030003, std::string("Break\\Gapping"),
                          std::string("Break\\Other"), std::string("Break\\Other")},
                         {"PreferredWidth", 0x68030002, 267, 300, 300},
                         {"PreferredHeight", 0x68030001, 0, 40, 40},
                         {"PreferredDockState", 0x68030000, 16, 2, 2},
                     });
}

// The identifiers are the same as on the command, but the starting values are not: here
// PreferredHeight begins at 53 instead of 0 and PreferredDockState at 0 instead of 16.
TEST_F(ServerTest, GapBarPropertiesAreReachedByTheirIdentifiers) {
    ExpectProperties(CreateGapBar(), {
                                         {"RibbonBar", 0x68030004, false, true, false},
                                         {"Caption", 0x68030003, std::string("Break\\Gapping"),
                                          std::string("Break\\Other"), std::string("Break\\Other")},
                                         {"PreferredWidth", 0x68030002, 267, 300, 300},
                                         {"PreferredHeight", 0x68030001, 53, 40, 40},
                                         {"PreferredDockState", 0x68030000, 0, 2, 2},
                                     });
}

TEST_F(ServerTest, MethodNamesGiveTheirPublishedIdentifiersInAnyCase) {
    const ControlRef gapping = CreateGapping();
    const ControlRef bar = CreateGapBar();
    struct NameRow {
        const ControlRef* control;
        const char* name;
        std::int32_t id;
    };
    // The all-lower-case and all-upper-case rows show that lookup ignores case. The names are
    // split between the two controls because each control resolves its own members.
    for (const NameRow& row : {
             NameRow{&gapping, "Command_Initialize", 0x6003000D},
             NameRow{&gapping, "ShowCursor", 0x6003000F},
             NameRow{&gapping, "InitializeMyConnectorObjects", 0x60030011},
             NameRow{&gapping, "clearexistingconnectorobjects", 0x60030012},
             NameRow{&bar, "GappingEnabled", 0x60030008},
             NameRow{&bar, "GapSize", 0x60030009},
             NameRow{&bar, "ENABLEHEALBUTTON", 0x6003000A},
         }) {
        EXPECT_EQ(row.control->MemberId(row.name), row.id) << row.name;
    }
    EXPECT_THROW(gapping.MemberId("GapSize"), ServerError) << "a bar member on the command";
}

TEST_F(ServerTest, CommandInitializeHandsTheCommandObjectToTheCommandControl) {
    const ControlRef gapping = CreateGapping();
    const auto basicCmd = world.MakePlainObject("BasicCmd");
    // The object is passed as a reference to the base Object type, and the check below compares
    // identity: the command control must hold this very object, not a copy.
    gapping.Call(0x6003000D, {platform::Ref<platform::Object>(basicCmd)});
    EXPECT_EQ(world.commandControl->command, basicCmd);
}

TEST_F(ServerTest, ConnectorMethodsBindAndReleaseThroughTheirIdentifiers) {
    // The wire runs from (0,0) to (1,0) and the line crosses it at (0.5, 0), so there is a real
    // crossing on the connector when it is bound.
    const auto wire = world.MakeConnector("W1", {0.0, 0.0, 1.0, 0.0});
    world.MakeLineCrossing("L1", 0.5, -0.5, 0.5, 0.5);
    const ControlRef gapping = CreateGapping();
    world.commandControl->RaiseInitialize();

    gapping.Call(0x60030011, {platform::Ref<platform::Object>(wire.connector)});
    EXPECT_EQ(world.gapBar->healButtonEnabled, false) << "binding refreshed the heal button";
    // Binding alone must not touch the document; the record is expected only after the release
    // call below.
    EXPECT_TRUE(world.documentRecord->updated.empty());

    gapping.Call(0x60030012);
    ASSERT_EQ(world.documentRecord->updated.size(), 1u);
    EXPECT_EQ(world.documentRecord->updated[0], wire.record) << "letting go records it";
    EXPECT_TRUE(world.reporter->reports.empty());
}

TEST_F(ServerTest, ShowCursorTakesTheCursorModeByIdentifier) {
    const ControlRef gapping = CreateGapping();
    world.commandControl->RaiseInitialize();
    // Mode 2 comes first and mode 1 second, so the second pass must actually change the picture
    // rather than find it already there.
    for (const auto& [mode, picture] : {std::pair{2, 2}, std::pair{1, 1}}) {
        // Emptied before each call so that the last item can only have come from this mode's call.
        world.display->items.clear();
        gapping.Call(0x6003000F, {std::int32_t{mode}});
        ASSERT_FALSE(world.display->items.empty()) << mode;
        ASSERT_TRUE(world.display->items.back().IsPicture());
        // Compares pixels rather than picture pointers, so an equal picture held in a different
        // object still passes.
        EXPECT_EQ(world.display->items.back().picture->Pixels(),
                  EnabledButtons().Item(picture)->Pixels());
    }
}

TEST_F(ServerTest, GapBarMethodsAnswerTheBarsStateByIdentifier) {
    const ControlRef bar = CreateGapBar();
    const BarWidgets widgets(bar);
    // Read before any click as a baseline: false and 0 here, then true and 1 after the button and
    // the size box are changed, so neither answer can be a constant.
    EXPECT_EQ(bar.Call(0x60030008), Value(false));
    EXPECT_EQ(bar.Call(0x60030009), Value(0));

    widgets.ClickGapUngap();
    widgets.cboSize().setCurrentIndex(1);
    EXPECT_EQ(bar.Call(0x60030008), Value(true));
    EXPECT_EQ(bar.Call(0x60030009), Value(1));

    bar.Call(0x6003000A, {true});
    EXPECT_TRUE(widgets.HealButton().isEnabled());
    bar.Call(0x6003000A, {false});
    EXPECT_FALSE(widgets.HealButton().isEnabled());
}

// What crosses the boundary is a 16-bit Boolean, True = -1.
TEST_F(ServerTest, BooleansCrossAsSixteenBitsTrueBeingMinusOne) {
    const ControlRef bar = CreateGapBar();
    const BarWidgets widgets(bar);
    widgets.ClickGapUngap();
    // The raw pointer is used without taking a reference of its own, so bar has to stay in scope
    // for all the calls below.
    MvDispatch* dispatch = bar.Get();

    // Going through the vtable skips the conversion to C++ bool, which would hide whether True
    // travelled as 1 or as -1.
    MvValue result{};
    ASSERT_EQ(dispatch->vtbl->Invoke(dispatch, 0x60030008, MV_INVOKE_METHOD, nullptr, 0, &result,
                                     nullptr, nullptr),
              MV_S_OK);
    EXPECT_EQ(result.type, MV_VT_BOOL);
    EXPECT_EQ(result.value.boolean, -1);

    MvValue enable{};
    enable.type = MV_VT_BOOL;
    enable.value.boolean = MV_TRUE;
    ASSERT_EQ(dispatch->vtbl->Invoke(dispatch, 0x6003000A, MV_INVOKE_METHOD, &enable, 1, nullptr,
                                     nullptr, nullptr),
              MV_S_OK);
    EXPECT_TRUE(widgets.HealButton().isEnabled());

    // The same result variable is reused, so it still holds -1 from the first call; reading 0
    // afterwards proves that this call wrote it.
    ASSERT_EQ(dispatch->vtbl->Invoke(dispatch, 0x68030004, MV_INVOKE_PROPERTYGET, nullptr, 0,
                                     &result, nullptr, nullptr),
              MV_S_OK);
    EXPECT_EQ(result.type, MV_VT_BOOL);
    EXPECT_EQ(result.value.boolean, 0);
}

// A call that must be refused: kind says whether the identifier is used as a method, a put or a
// get, and result is the code expected back.
struct FaultRow {
    const char* name;
    std::int32_t id;
    std::uint16_t kind;
    std::vector<Value> args;
    MvResult result;
};

TEST_F(ServerTest, CallsThatDoNotFitTheTypeInformationAreRefused) {
    const ControlRef gapping = CreateGapping();
    // The rows fail at different stages: the identifier with its kind, then the argument count,
    // then the argument type. For instance, 0x68030003 exists, but calling it as a method counts
    // as member not found.
    const FaultRow rows[] = {
        {"unknown identifier", 0x12345, MV_INVOKE_METHOD, {}, MV_DISP_E_MEMBERNOTFOUND},
        {"a method put", 0x60030012, MV_INVOKE_PROPERTYPUT, {1}, MV_DISP_E_MEMBERNOTFOUND},
        {"a property called", 0x68030003, MV_INVOKE_METHOD, {}, MV_DISP_E_MEMBERNOTFOUND},
        {"a put without its value", 0x68030003, MV_INVOKE_PROPERTYPUT, {}, MV_DISP_E_BADPARAMCOUNT},
        {"an argument too many", 0x60030012, MV_INVOKE_METHOD, {1}, MV_DISP_E_BADPARAMCOUNT},
        {"a Long for the Caption", 0x68030003, MV_INVOKE_PROPERTYPUT, {7}, MV_DISP_E_TYPEMISMATCH},
        {"text for the connector",
         0x60030011,
         MV_INVOKE_METHOD,
         {std::string("W1")},
         MV_DISP_E_TYPEMISMATCH},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            gapping.Invoke(row.id, row.kind, row.args);
            ADD_FAILURE() << "accepted";
        } catch (const ServerError& error) {
            EXPECT_EQ(error.Result(), row.result) << error.what();
        }
    }
    // The refused puts to the Caption, one without a value and one with the number 7, must have
    // left its starting text in place.
    EXPECT_EQ(gapping.Get(0x68030003), Value(std::string("Break\\Gapping")));
}

TEST_F(ServerTest, AMembersOwnErrorReachesTheCallerAsTheErrorItRaised) {
    const ControlRef bar = CreateGapBar();
    // Destroys the widget while the control reference lives on, so GapSize has nothing to read its
    // answer from and must raise an error.
    delete bar.Widget();
    try {
        bar.Call(0x60030009);
        ADD_FAILURE() << "GapSize answered without its controls";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Number(), 91);
        EXPECT_FALSE(error.Description().empty());
    }
}

}  // namespace
}  // namespace morvane::test
