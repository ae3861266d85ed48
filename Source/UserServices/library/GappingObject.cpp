/*
 * Puts a Gapping behind two binary interfaces that share one object and one reference count. Calls
 * by member identifier come through ControlObject and are matched to C++ members by the table
 * below. The binding interface has its own function table, whose entries first find the owning
 * object from the face they were called on. QueryInterface is where a caller gets from one
 * interface to the other.
 */
#include "library/GappingObject.h"

#include "library/MemberTable.h"
#include "library/ObjectRef.h"
#include "library/registry/GuidText.h"

namespace morvane::server {

namespace {

using automation::Arguments;
using automation::FromBool;
using automation::FromLong;
using automation::FromText;
using typeinfo::FunctionKind;

// Rows are found by name and kind, not by position, so their order is free, but both must equal
// the type information or the call ends in a logic_error. A put of RibbonBar skips the get row of
// that name and runs SetRibbonBar.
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

// The entries fill the table by position, so they must keep the order in which
// MvGappingBindingVtbl declares its members. The lambdas capture nothing, which lets them become
// plain function pointers.
const MvGappingBindingVtbl GappingObject::kBindingVtbl = {
    [](MvGappingBinding* self, const MvGuid* iid, void** out) {
        // The C++ method takes a reference, so a null identifier has to be turned away before it
        // is dereferenced.
        return iid == nullptr ? MV_E_POINTER : Of(self).QueryInterface(*iid, out);
    },
    [](MvGappingBinding* self) { return Of(self).AddRef(); },
    [](MvGappingBinding* self) { return Of(self).Release(); },
    [](MvGappingBinding* self, MvObjectRef* connector) {
        if (connector == nullptr) {
            return MV_E_POINTER;
        }
        // Reads the state at the time of the call, so the answer is the connector held now and not
        // one remembered from an earlier call.
        connector->object = Of(self).m_gapping.State().m_oConnector;
        return MV_S_OK;
    },
};

GappingObject::GappingObject(const GappingSite& site)
    : ControlObject(typeinfo::Library().Entry("Gapping")),
      m_gapping(site),
      m_binding{{&kBindingVtbl}, this} {}

GappingObject& GappingObject::Of(MvGappingBinding* self) {
    // A pointer to the first member of a standard-layout struct can be cast to the struct, which
    // gives access to `owner` next to it.
    return *reinterpret_cast<BindingFace*>(self)->owner;
}

MvResult GappingObject::QueryInterface(const MvGuid& iid, void** out) {
    if (out != nullptr && iid == MV_IID_GappingBinding) {
        // The reference is counted on the whole object before the face is handed out; the caller
        // gives it back through the Release of either interface.
        AddRef();
        *out = &m_binding.binding;
        return MV_S_OK;
    }
    // A null `out` also ends up here, so the base answers for it.
    return ControlObject::QueryInterface(iid, out);
}

void GappingObject::Call(const typeinfo::Function& function, const automation::Arguments& args,
                         MvValue& result) {
    // With Gapping named explicitly, the array converts to the span parameter; it could not be
    // deduced from the array.
    CallMember<Gapping>(kMembers, m_gapping, function, args, result);
}

}  // namespace morvane::server
