/*
 * Makes a control through the library's entry points, holds it by a counted reference and invokes
 * its members by identifier. The typed getters, Call and Put all go through Invoke, which turns
 * failure codes into InterfaceError and leaves the answered value for its caller to clear.
 * RegisterLibrary sets the registry store's location before it asks the library to register.
 */
#include "host/Control.h"

#include <cstdlib>
#include <sstream>

namespace embed {

namespace {

std::string Hex(MvResult result) {
    std::ostringstream text;
    // The unsigned cast shows a negative code by its bits: -1 becomes 0xFFFFFFFF.
    text << "0x" << std::hex << std::uppercase << static_cast<std::uint32_t>(result);
    return text.str();
}

void Check(MvResult result, const std::string& what) {
    if (!MV_SUCCEEDED(result)) {
        // The library's own error text is fetched only after a failure, and added to the message
        // only if there is any.
        const std::string why = MorvaneLastError();
        throw InterfaceError(what + " failed with " + Hex(result) + (why.empty() ? "" : ": " + why),
                             result);
    }
}

}  // namespace

InterfaceError::InterfaceError(const std::string& what, MvResult result)
    : std::runtime_error(what), m_result(result) {}

void RegisterLibrary(const std::string& store) {
    // The library reads the store's location from the environment when it registers.
    if (::setenv(MV_REGISTRY_STORE_ENV, store.c_str(), 1) != 0) {
        throw std::runtime_error("cannot set " + std::string(MV_REGISTRY_STORE_ENV));
    }
    Check(DllRegisterServer(), "DllRegisterServer");
}

Control Control::Create(const MvGuid& classId, const void* site, const MvGuid& iid) {
    void* out = nullptr;
    Check(DllGetClassObject(&classId, &MV_IID_IClassFactory, &out), "DllGetClassObject");
    auto* factory = static_cast<MvClassFactory*>(out);
    void* made = nullptr;
    const MvResult result = factory->vtbl->CreateInstance(factory, site, &iid, &made);
    // The factory is released before the result is checked, so a failed creation does not leak it.
    factory->vtbl->Release(factory);
    Check(result, "CreateInstance");
    // The new control takes over the reference that CreateInstance handed out, without an AddRef;
    // the destructor gives it back.
    return Control(static_cast<MvDispatch*>(made));
}

// Each copy holds a reference of its own, which balances the Release in its destructor. As this
// class declares no move constructor, std::move on a control ends up here too, and the source
// stays usable.
Control::Control(const Control& other) : m_dispatch(other.m_dispatch) {
    m_dispatch->vtbl->AddRef(m_dispatch);
}

Control::~Control() {
    m_dispatch->vtbl->Release(m_dispatch);
}

// Three kinds of failure are told apart: an error raised by the member itself, an argument of the
// wrong type, whose position is reported, and everything else, which goes to Check. The arguments
// are not cleared here, so whatever they point to remains the caller's.
MvValue Control::Invoke(std::int32_t memberId, std::uint16_t kind,
                        std::vector<MvValue> args) const {
    MvValue result{};
    MvErrorInfo error{};
    std::uint32_t argError = 0;
    const MvResult invoked = m_dispatch->vtbl->Invoke(m_dispatch, memberId, kind, args.data(),
                                                      static_cast<std::uint32_t>(args.size()),
                                                      &result, &error, &argError);
    if (invoked == MV_DISP_E_EXCEPTION) {
        // The message is built before the error info is cleared, because clearing it ends the life
        // of the description. A null description becomes empty text.
        const std::string text = "member " + Hex(memberId) + " raised error " +
                                 std::to_string(error.number) + ": " +
                                 (error.description != nullptr ? error.description : "");
        MvErrorInfoClear(&error);
        throw InterfaceError(text, invoked);
    }
    if (invoked == MV_DISP_E_TYPEMISMATCH) {
        throw InterfaceError(
            "member " + Hex(memberId) + " refused argument " + std::to_string(argError), invoked);
    }
    Check(invoked, "Invoke of member " + Hex(memberId));
    return result;
}

void Control::Call(std::int32_t memberId, std::vector<MvValue> args) const {
    MvValue result = Invoke(memberId, MV_INVOKE_METHOD, std::move(args));
    // The answer is not wanted, but it may own memory and still has to be cleared.
    MvValueClear(&result);
}

void Control::Put(std::int32_t memberId, MvValue value) const {
    MvValue result = Invoke(memberId, MV_INVOKE_PROPERTYPUT, {value});
    MvValueClear(&result);
}

bool Control::GetBool(std::int32_t memberId, std::uint16_t kind) const {
    MvValue result = Invoke(memberId, kind);
    if (result.type != MV_VT_BOOL) {
        // A value of an unexpected type, such as a string, may own memory, so it is cleared before
        // the throw.
        MvValueClear(&result);
        throw InterfaceError("member " + Hex(memberId) + " answered no Boolean",
                             MV_DISP_E_TYPEMISMATCH);
    }
    return result.value.boolean != MV_FALSE;
}

std::int32_t Control::GetLong(std::int32_t memberId, std::uint16_t kind) const {
    MvValue result = Invoke(memberId, kind);
    if (result.type != MV_VT_I4) {
        MvValueClear(&result);
        throw InterfaceError("member " + Hex(memberId) + " answered no Long",
                             MV_DISP_E_TYPEMISMATCH);
    }
    return result.value.i4;
}

std::string Control::GetText(std::int32_t memberId) const {
    MvValue result = Invoke(memberId, MV_INVOKE_PROPERTYGET);
    if (result.type != MV_VT_STRING) {
        MvValueClear(&result);
        throw InterfaceError("member " + Hex(memberId) + " answered no String",
                             MV_DISP_E_TYPEMISMATCH);
    }
    // The text is copied out first, since clearing the value gives up the string it points to.
    std::string text = result.value.string;
    MvValueClear(&result);
    return text;
}

MvValue BoolValue(bool value) {
    MvValue made{};
    made.type = MV_VT_BOOL;
    made.value.boolean = value ? MV_TRUE : MV_FALSE;
    return made;
}

MvValue LongValue(std::int32_t value) {
    MvValue made{};
    made.type = MV_VT_I4;
    made.value.i4 = value;
    return made;
}

MvValue TextValue(const std::string& text) {
    MvValue made{};
    made.type = MV_VT_STRING;
    // The value borrows the string's buffer; the cast only fits the field's type. It must not
    // outlive or be used after a change to the text, and must not be passed to MvValueClear.
    made.value.string = const_cast<char*>(text.c_str());
    return made;
}

}  // namespace embed
