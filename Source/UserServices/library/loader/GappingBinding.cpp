/*
 * Asks a control for its binding interface, reads the connector through it and hands back the
 * object that the connector refers to.
 */
#include "library/loader/GappingBinding.h"

#include "library/ObjectRef.h"
#include "library/loader/ServerError.h"

namespace morvane::loader {

platform::Ref<platform::Object> BoundConnector(const ControlRef& gapping) {
    MvDispatch* control = gapping.Get();
    void* out = nullptr;
    if (!MV_SUCCEEDED(control->vtbl->QueryInterface(control, &MV_IID_GappingBinding, &out)) ||
        out == nullptr) {
        throw ServerError("the control is not a Gapping: it does not answer the host's binding",
                          MV_E_NOINTERFACE);
    }
    auto* binding = static_cast<MvGappingBinding*>(out);
    MvObjectRef connector;
    const MvResult result = binding->vtbl->BoundConnector(binding, &connector);
    // Released before the result is checked, so the reference from QueryInterface is given back on
    // the failing path too.
    binding->vtbl->Release(binding);
    if (!MV_SUCCEEDED(result)) {
        throw ServerError("BoundConnector failed with " + ResultText(result), result);
    }
    return connector.object;
}

}  // namespace morvane::loader
