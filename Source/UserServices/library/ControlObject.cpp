/*
 * Serves a control to its host through a dispatch interface that is driven by type library entries
 * instead of code for each member. A host turns a name into an identifier with GetIDOfName; Invoke
 * then selects the function, checks the argument count and hands over to Call. Events run the
 * other way, from RaiseEvent to the sinks that Advise has stored. Exceptions from Call and Widget
 * end as result codes at this boundary, while a sink's failure becomes an exception for the code
 * that raised the event. The reference count decides when the object deletes itself.
 */
#include "library/ControlObject.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>

#include "library/LiveObjects.h"
#include "library/registry/GuidText.h"
#include "platform/AutomationError.h"
#include "platform/ErrorConvention.h"

namespace morvane::server {

namespace {

// Fails with a logic_error when the class declares no default interface on that side. A control
// therefore needs both an incoming and a source interface to be constructed.
const typeinfo::TypeEntry& DefaultInterface(const typeinfo::TypeEntry& controlClass,
                                            typeinfo::InterfaceSide side) {
    const typeinfo::Implemented* implemented = controlClass.DefaultInterface(side);
    if (implemented == nullptr) {
        throw std::logic_error("class " + std::string(controlClass.name) +
                               " has no default interface");
    }
    return typeinfo::Library().Entry(implemented->name);
}

// Automation names are compared without regard to case.
bool SameName(std::string_view a, std::string_view b) {
    // Giving both ends makes names of different lengths unequal, so a mere prefix does not match.
    // The casts matter because tolower is undefined for negative char values other than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Fills an error for the host from whatever was thrown.
void FillErrorInfo(std::exception_ptr thrown, MvErrorInfo* error) {
    // A host may pass no error struct. It then learns of the exception from the result code alone.
    if (error == nullptr) {
        return;
    }
    const platform::AutomationError failure = platform::AsAutomationError(thrown);
    error->number = failure.Number();
    // These strings are allocated with malloc and become the host's, to be freed with
    // MvErrorInfoClear.
    error->source = automation::CopyText(failure.Source());
    error->description = automation::CopyText(failure.Description());
    error->helpFile = automation::CopyText(failure.HelpFile());
    error->helpContext = failure.HelpContext();
}

MvResult Failed(std::exception_ptr thrown, MvErrorInfo* error) {
    FillErrorInfo(thrown, error);
    return MV_DISP_E_EXCEPTION;
}

}  // namespace

const MvDispatchVtbl ControlObject::kVtbl = {
    [](MvDispatch* self, const MvGuid* iid, void** out) {
        return iid == nullptr ? MV_E_POINTER : Of(self).QueryInterface(*iid, out);
    },
    [](MvDispatch* self) { return Of(self).AddRef(); },
    [](MvDispatch* self) { return Of(self).Release(); },
    [](MvDispatch* self, const char* name, std::int32_t* memberId) {
        return Of(self).GetIDOfName(name, memberId);
    },
    [](MvDispatch* self, std::int32_t memberId, std::uint16_t kind, MvValue* args,
       std::uint32_t argCount, MvValue* result, MvErrorInfo* error, std::uint32_t* argError) {
        return Of(self).Invoke(memberId, kind, args, argCount, result, error, argError);
    },
    [](MvDispatch* self, MvEventSink* sink, std::uint32_t* cookie) {
        return Of(self).Advise(sink, cookie);
    },
    [](MvDispatch* self, std::uint32_t cookie) { return Of(self).Unadvise(cookie); },
    [](MvDispatch* self, void** widget) { return Of(self).GetWidget(widget); },
};

ControlObject::ControlObject(const typeinfo::TypeEntry& controlClass)
    : m_face{{&kVtbl}, this},
      m_interface(DefaultInterface(controlClass, typeinfo::InterfaceSide::Incoming)),
      m_events(DefaultInterface(controlClass, typeinfo::InterfaceSide::Source)) {
    // Counted only after both interface lookups have succeeded. If one throws, the destructor does
    // not run, so the count of live objects stays balanced.
    ObjectCreated();
}

ControlObject::~ControlObject() {
    ObjectDestroyed();
}

ControlObject& ControlObject::Of(MvDispatch* self) {
    // The interface struct comes first in Face, so its address is also that of the Face that holds
    // the owner.
    return *reinterpret_cast<Face*>(self)->owner;
}

MvResult ControlObject::QueryInterface(const MvGuid& iid, void** out) {
    if (out == nullptr) {
        return MV_E_POINTER;
    }
    if (iid == MV_IID_IUnknown || iid == MV_IID_IDispatch || iid == m_interface.guid) {
        AddRef();
        *out = Dispatch();
        return MV_S_OK;
    }
    *out = nullptr;
    return MV_E_NOINTERFACE;
}

std::uint32_t ControlObject::AddRef() {
    return ++m_references;
}

std::uint32_t ControlObject::Release() {
    // The count is kept in a local because the member no longer exists once the object has deleted
    // itself.
    const std::uint32_t left = --m_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

MvResult ControlObject::GetIDOfName(const char* name, std::int32_t* memberId) const {
    if (name == nullptr || memberId == nullptr) {
        return MV_E_POINTER;
    }
    // The first function with a matching name answers. For an unknown name, *memberId is left as
    // it was.
    for (const typeinfo::Function& function : m_interface.functions) {
        if (SameName(function.name, name)) {
            *memberId = function.memberId;
            return MV_S_OK;
        }
    }
    return MV_DISP_E_UNKNOWNNAME;
}

// A put asks for the put function; a get for the get function or a method that
// answers a value; a method call for the method.
const typeinfo::Function* ControlObject::Select(std::int32_t memberId, std::uint16_t kind) const {
    using typeinfo::FunctionKind;
    // Put is tested first and wins over other bits: kind 5 (put and method) looks only for a put
    // function.
    if ((kind & MV_INVOKE_PROPERTYPUT) != 0) {
        return m_interface.Find(memberId, FunctionKind::PropertyPut);
    }
    if ((kind & MV_INVOKE_PROPERTYGET) != 0) {
        if (const auto* get = m_interface.Find(memberId, FunctionKind::PropertyGet)) {
            return get;
        }
        const auto* method = m_interface.Find(memberId, FunctionKind::Method);
        // Kind 2 accepts a method only if it answers a value. Kind 3 (get and method) also accepts
        // one that answers none, but only after the search for a get function has failed.
        if (method != nullptr && (method->AnswersValue() || (kind & MV_INVOKE_METHOD) != 0)) {
            return method;
        }
        return nullptr;
    }
    if ((kind & MV_INVOKE_METHOD) != 0) {
        return m_interface.Find(memberId, FunctionKind::Method);
    }
    return nullptr;
}

MvResult ControlObject::Invoke(std::int32_t memberId, std::uint16_t kind, MvValue* args,
                               std::uint32_t argCount, MvValue* result, MvErrorInfo* error,
                               std::uint32_t* argError) {
    // Emptied before any check, so the result is in a defined state on every failure path. What it
    // held before is overwritten, not freed.
    if (result != nullptr) {
        result->type = MV_VT_EMPTY;
    }
    const typeinfo::Function* function = Select(memberId, kind);
    if (function == nullptr) {
        return MV_DISP_E_MEMBERNOTFOUND;
    }
    // The count must match exactly, so a call with fewer or more arguments is refused before any
    // of them is read.
    if (argCount != function->CallerParams()) {
        return MV_DISP_E_BADPARAMCOUNT;
    }
    if (argCount > 0 && args == nullptr) {
        return MV_E_POINTER;
    }
    // The control is not to go while one of its own members runs.
    AddRef();
    MvResult answer = MV_S_OK;
    try {
        // Call fills a local value, so the host's result stays empty if Call throws halfway.
        MvValue value{};
        Call(*function, automation::Arguments(std::span<MvValue>(args, argCount)), value);
        if (result != nullptr) {
            *result = value;
        } else {
            // Nobody will receive the value, so a string in it has to be freed here.
            MvValueClear(&value);
        }
    } catch (const automation::ArgumentMismatch& mismatch) {
        if (argError != nullptr) {
            *argError = mismatch.Index();
        }
        answer = MV_DISP_E_TYPEMISMATCH;
    } catch (...) {
        answer = Failed(std::current_exception(), error);
    }
    // This may drop the last reference and delete the control, so nothing after it may touch a
    // member. The answer is a local for that reason.
    Release();
    return answer;
}

MvResult ControlObject::Advise(MvEventSink* sink, std::uint32_t* cookie) {
    if (sink == nullptr || sink->vtbl == nullptr || cookie == nullptr) {
        return MV_E_POINTER;
    }
    *cookie = m_nextCookie++;
    // The sink's address is stored without taking a reference. A sink advised twice gets two
    // cookies and receives each event twice, until one of them is unadvised.
    m_sinks.emplace_back(*cookie, sink);
    return MV_S_OK;
}

// Removes by cookie, not by sink, so a second call with the same cookie answers
// MV_CONNECT_E_NOCONNECTION.
MvResult ControlObject::Unadvise(std::uint32_t cookie) {
    const auto removed =
        std::erase_if(m_sinks, [cookie](const auto& s) { return s.first == cookie; });
    return removed == 0 ? MV_CONNECT_E_NOCONNECTION : MV_S_OK;
}

MvResult ControlObject::GetWidget(void** widget) {
    if (widget == nullptr) {
        return MV_E_POINTER;
    }
    // An exception must not cross the C interface. It is answered as MV_E_FAIL, distinct from the
    // MV_E_NOTIMPL of a control whose Widget gives null.
    try {
        *widget = Widget();
    } catch (...) {
        *widget = nullptr;
        return MV_E_FAIL;
    }
    return *widget == nullptr ? MV_E_NOTIMPL : MV_S_OK;
}

// Passes an event without arguments to the sinks in the order they were advised. The first failing
// sink ends the round with an exception, and those after it do not get the event.
void ControlObject::RaiseEvent(std::int32_t memberId) {
    if (m_events.Find(memberId, typeinfo::FunctionKind::Method) == nullptr) {
        throw std::logic_error("no event " + std::to_string(memberId) + " in " +
                               std::string(m_events.name));
    }
    // A sink may unadvise itself or another while the event goes round.
    const auto sinks = m_sinks;
    for (const auto& [cookie, sink] : sinks) {
        // The loop runs over a copy, so the live list is asked again before each call. If the
        // first sink unadvises the second, the second is skipped. A sink added during the round is
        // not in the copy and waits for the next event.
        const bool stillAdvised = std::any_of(m_sinks.begin(), m_sinks.end(),
                                              [c = cookie](const auto& s) { return s.first == c; });
        if (!stillAdvised) {
            continue;
        }
        MvErrorInfo error{};
        const MvResult answer = sink->vtbl->Invoke(sink, memberId, nullptr, 0, &error);
        if (MV_SUCCEEDED(answer)) {
            continue;
        }
        // Only MV_DISP_E_EXCEPTION promises a filled error. For any other failure code the struct
        // is just cleared, and the code itself becomes the error number.
        if (answer != MV_DISP_E_EXCEPTION) {
            MvErrorInfoClear(&error);
            platform::Raise(answer, platform::kErrorSource,
                            "The host's event sink failed to take the event");
        }
        // Must be built before the struct is cleared, which frees the strings and zeroes the
        // number. Strings the sink left null are passed on as empty ones.
        platform::AutomationError failure(error.number, error.source ? error.source : "",
                                          error.description ? error.description : "",
                                          error.helpFile ? error.helpFile : "", error.helpContext);
        MvErrorInfoClear(&error);
        throw failure;
    }
}

}  // namespace morvane::server
