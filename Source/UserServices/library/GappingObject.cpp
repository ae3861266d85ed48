#include "library/GappingObject.h"

#include "library/MemberTable.h"

namespace morvane::server {

namespace {

using automation::Arguments;
using automation::FromBool;
using automation::FromLong;
using automation::FromText;
using typeinfo::FunctionKind;

constexpr MemberRow<Gapping> kMembers[] = {
    {"Command_Initialize", FunctionKind::Method,
     [](Gapping& g, const Arguments& a, MvValue&) { g.Command_Initialize(a.Object(0)); }},
    {"RibbonBar", FunctionKind::PropertyGet,
     [](Gapping& g, const Arguments&, MvValue& r) { r = FromBool(g.RibbonBar()); }},
    {"RibbonBar", FunctionKind::PropertyPut,
     [](Gapping& g, const Arguments& a, MvValue&) { g.SetRibbonBar(a.Bool(0)); }},
    {"Caption", FunctionKind::PropertyGet,
     [](Gapping& g, const Arguments&, MvValue& r) { r = FromText(g.Caption()); }},
    {"Caption", FunctionKind::PropertyPut,
     [](Gapping& g, const Arguments& a, MvValue&) { g.SetCaption(a.Text(0)); }},
    {"PreferredWidth", FunctionKind::PropertyGet,
     [](Gapping& g, const Arguments&, MvValue& r) { r = FromLong(g.PreferredWidth()); }},
    {"PreferredHeight", FunctionKind::PropertyGet,
     [](Gapping& g, const Arguments&, MvValue& r) { r = FromLong(g.PreferredHeight()); }},
    {"PreferredWidth", FunctionKind::PropertyPut,
     [](Gapping& g, const Arguments& a, MvValue&) { g.SetPreferredWidth(a.Long(0)); }},
    {"PreferredHeight", FunctionKind::PropertyPut,
     [](Gapping& g, const Arguments& a, MvValue&) { g.SetPreferredHeight(a.Long(0)); }},
    {"PreferredDockState", FunctionKind::PropertyGet,
     [](Gapping& g, const Arguments&, MvValue& r) { r = FromLong(g.PreferredDockState()); }},
    {"PreferredDockState", FunctionKind::PropertyPut,
     [](Gapping& g, const Arguments& a, MvValue&) { g.SetPreferredDockState(a.Long(0)); }},
    {"ShowCursor", FunctionKind::Method,
     [](Gapping& g, const Arguments& a, MvValue&) { g.ShowCursor(a.Long(0)); }},
    {"InitializeMyConnectorObjects", FunctionKind::Method,
     [](Gapping& g, const Arguments& a, MvValue&) { g.InitializeMyConnectorObjects(a.Object(0)); }},
    {"ClearExistingConnectorObjects", FunctionKind::Method,
     [](Gapping& g, const Arguments&, MvValue&) { g.ClearExistingConnectorObjects(); }},
};

}  // namespace

GappingObject::GappingObject(const GappingSite& site)
    : ControlObject(typeinfo::Library().Entry("Gapping")), m_gapping(site) {}

void GappingObject::Call(const typeinfo::Function& function, const automation::Arguments& args,
                         MvValue& result) {
    CallMember<Gapping>(kMembers, m_gapping, function, args, result);
}

}  // namespace morvane::server
