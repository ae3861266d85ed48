#include "library/GappingObject.h"

#include "library/ObjectRef.h"
#include "library/PublishedMembers.h"
#include "library/registry/GuidText.h"

namespace morvane::server {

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
    CallMember(GappingMembers(), m_gapping, function, args, result);
}

}  // namespace morvane::server
