#include "library/PublishedMembers.h"

namespace morvane::server {

namespace {

using automation::Arguments;
using automation::FromBool;
using automation::FromLong;
using typeinfo::Direction;

}  // namespace

const PublishedMembers<Gapping>& GappingMembers() {
    using Ribbon = RibbonBarMembers<Gapping>;
    // The order of the control's members, gets before puts as written.
    static const PublishedMembers<Gapping> members{
        {Method("Command_Initialize", dispid::Command_Initialize,
                {{"BasicCmd", kObject, Direction::InOut}}),
         [](Gapping& g, const Arguments& a, MvValue&) { g.Command_Initialize(a.Object(0)); }},
        Ribbon::RibbonBarGet(),
        Ribbon::RibbonBarPut(),
        Ribbon::CaptionGet(),
        Ribbon::CaptionPut(),
        Ribbon::WidthGet(),
        Ribbon::HeightGet(),
        Ribbon::WidthPut(),
        Ribbon::HeightPut(),
        Ribbon::DockStateGet(),
        Ribbon::DockStatePut(),
        {Method("ShowCursor", dispid::ShowCursor,
                {{"lngCursorID", kCursorModes, Direction::InOut}}),
         [](Gapping& g, const Arguments& a, MvValue&) { g.ShowCursor(a.Long(0)); }},
        {Method("InitializeMyConnectorObjects", dispid::InitializeMyConnectorObjects,
                {{"objInput", kObject, Direction::InOut}}),
         [](Gapping& g, const Arguments& a, MvValue&) {
             g.InitializeMyConnectorObjects(a.Object(0));
         }},
        {Method("ClearExistingConnectorObjects", dispid::ClearExistingConnectorObjects, {}),
         [](Gapping& g, const Arguments&, MvValue&) { g.ClearExistingConnectorObjects(); }},
    };
    return members;
}

const PublishedMembers<GapBar>& GapBarMembers() {
    using Ribbon = RibbonBarMembers<GapBar>;
    static const PublishedMembers<GapBar> members{
        Ribbon::RibbonBarGet(),
        Ribbon::RibbonBarPut(),
        Ribbon::CaptionGet(),
        Ribbon::CaptionPut(),
        Ribbon::WidthGet(),
        Ribbon::WidthPut(),
        Ribbon::HeightGet(),
        Ribbon::HeightPut(),
        Ribbon::DockStateGet(),
        Ribbon::DockStatePut(),
        {Method("GappingEnabled", dispid::GappingEnabled,
                {{"bResult", kBool, Direction::OutRetval}}),
         [](GapBar& b, const Arguments&, MvValue& r) { r = FromBool(b.GappingEnabled()); }},
        {Method("GapSize", dispid::GapSize, {{"lngResult", kLong, Direction::OutRetval}}),
         [](GapBar& b, const Arguments&, MvValue& r) { r = FromLong(b.GapSize()); }},
        {Method("EnableHealButton", dispid::EnableHealButton, {{"bEnable", kBool, Direction::In}}),
         [](GapBar& b, const Arguments& a, MvValue&) { b.EnableHealButton(a.Bool(0)); }},
    };
    return members;
}

}  // namespace morvane::server
