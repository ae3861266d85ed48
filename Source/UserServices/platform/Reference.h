#pragma once

#include <memory>

#include "platform/AutomationError.h"
#include "platform/InterfaceCast.h"
#include "platform/Object.h"

namespace morvane::platform {

// A call through an empty reference: error 91.
template <class T>
T& Use(const Ref<T>& ref) {
    if (!ref) {
        Raise(ErrorNumber::ObjectNotSet);
    }
    return *ref;
}

// Takes an object through interface T. An empty reference stays empty; an object
// that lacks the interface raises error 13.
template <class T, class U>
Ref<T> As(const Ref<U>& from) {
    if (!from) {
        return nullptr;
    }
    T* const to = InterfaceCast<T>(from.get());
    if (to == nullptr) {
        Raise(ErrorNumber::TypeMismatch);
    }
    return Ref<T>(from, to);
}

}  // namespace morvane::platform
