/*
 * Wraps a control's reference-counted dispatch interface in a C++ value type and translates
 * arguments, results and errors between the two sides. Each ControlRef owns one reference to the
 * object and shares ownership of the server behind it. Invoke packs its arguments through
 * CallArguments, makes the call, then either throws or unpacks the answer with TakeResult. Calls
 * need a non-null dispatch pointer, so a moved-from ControlRef may only be assigned to or
 * destroyed.
 */
#include "library/loader/ControlRef.h"

#include <cstdlib>
#include <utility>

#include "library/AutomationValue.h"
#include "library/ObjectRef.h"
#include "library/loader/ServerError.h"
#include "platform/AutomationError.h"

namespace morvane::loader {

namespace {

// The arguments of one call in the form the interface takes, with what they point to.
class CallArguments {
  public:
    explicit CallArguments(const std::vector<Value>& args) {
        // At most one text and one object arise per argument, so this capacity is enough and
        // neither vector reallocates. A reallocation would move the elements and leave the
        // pointers already stored in m_values dangling.
        m_texts.reserve(args.size());
        m_objects.reserve(args.size());
        for (const Value& arg : args) {
            m_values.push_back(std::visit([this](const auto& v) { return Convert(v); }, arg));
        }
    }

    MvValue* Data() { return m_values.empty() ? nullptr : m_values.data(); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_values.size()); }

  private:
    MvValue Convert(std::monostate) { return MvValue{}; }
    MvValue Convert(bool value) { return automation::FromBool(value); }
    MvValue Convert(std::int32_t value) { return automation::FromLong(value); }
    MvValue Convert(double value) { return automation::FromDouble(value); }
    MvValue Convert(const std::string& value) {
        m_texts.push_back(value);
        MvValue v{};
        v.type = MV_VT_STRING;
        // Points into the copy held by m_texts, not into the caller's string, so it is good only
        // while this CallArguments lives.
        v.value.string = m_texts.back().data();
        return v;
    }
    MvValue Convert(const platform::Ref<platform::Object>& value) {
        m_objects.push_back(MvObjectRef{value});
        MvValue v{};
        v.type = MV_VT_OBJECT;
        v.value.object = &m_objects.back();
        return v;
    }

    // Reserved up front, so that the pointers into them stay good.
    std::vector<std::string> m_texts;
    std::vector<MvObjectRef> m_objects;
    std::vector<MvValue> m_values;
};

Value TakeResult(MvValue& result) {
    switch (result.type) {
        case MV_VT_BOOL:
            // Compares with MV_FALSE, so any other stored value counts as true.
            return result.value.boolean != MV_FALSE;
        case MV_VT_I2:
            // Widened, so that callers meet one integer type for both I2 and I4.
            return static_cast<std::int32_t>(result.value.i2);
        case MV_VT_I4:
            return result.value.i4;
        case MV_VT_R8:
            return result.value.r8;
        case MV_VT_STRING: {
            // The text is copied before MvValueClear releases the original; a null string becomes
            // an empty one.
            std::string text = result.value.string == nullptr ? "" : result.value.string;
            MvValueClear(&result);
            return text;
        }
        default:
            return std::monostate{};
    }
}

std::string Text(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

// Takes over a reference the caller already holds, hence no AddRef here; the destructor releases
// it.
ControlRef::ControlRef(MvDispatch* dispatch, std::shared_ptr<LoadedServer> server)
    : m_dispatch(dispatch), m_server(std::move(server)) {}

ControlRef::ControlRef(const ControlRef& other)
    : m_dispatch(other.m_dispatch), m_server(other.m_server) {
    if (m_dispatch != nullptr) {
        m_dispatch->vtbl->AddRef(m_dispatch);
    }
}

// The source is left with null, so that its destructor does not release the reference that has
// moved here.
ControlRef::ControlRef(ControlRef&& other) noexcept
    : m_dispatch(std::exchange(other.m_dispatch, nullptr)), m_server(std::move(other.m_server)) {}

// Taking the argument by value covers copy and move alike, self-assignment included. After the
// swap the parameter holds the old object and server and lets them go when it is destroyed.
ControlRef& ControlRef::operator=(ControlRef other) noexcept {
    std::swap(m_dispatch, other.m_dispatch);
    std::swap(m_server, other.m_server);
    return *this;
}

// The object goes before the server that made it may be unloaded.
ControlRef::~ControlRef() {
    if (m_dispatch != nullptr) {
        // Members are destroyed after this body has run, so m_server still holds the server during
        // Release.
        m_dispatch->vtbl->Release(m_dispatch);
    }
}

std::optional<ControlRef> ControlRef::Query(const MvGuid& iid) const {
    void* out = nullptr;
    if (!MV_SUCCEEDED(m_dispatch->vtbl->QueryInterface(m_dispatch, &iid, &out)) || out == nullptr) {
        return std::nullopt;
    }
    // The successful query supplied its own reference, which the new ControlRef takes over; it
    // shares the server, so either may outlive the other.
    return ControlRef(static_cast<MvDispatch*>(out), m_server);
}

std::int32_t ControlRef::MemberId(std::string_view name) const {
    // A string_view need not end in a null character, so a copy is made for the C interface.
    const std::string text(name);
    std::int32_t id = 0;
    const MvResult result = m_dispatch->vtbl->GetIDOfName(m_dispatch, text.c_str(), &id);
    if (!MV_SUCCEEDED(result)) {
        throw ServerError("the control has no member " + text, result);
    }
    return id;
}

Value ControlRef::Invoke(std::int32_t memberId, std::uint16_t kind,
                         const std::vector<Value>& args) const {
    // Must live until the call returns, since the values passed point into it.
    CallArguments call(args);
    MvValue result{};
    MvErrorInfo error{};
    std::uint32_t argError = 0;
    const MvResult answer = m_dispatch->vtbl->Invoke(m_dispatch, memberId, kind, call.Data(),
                                                     call.Count(), &result, &error, &argError);
    // Checked before the general failure test, so that an error raised by the control itself
    // arrives as an AutomationError with its number and texts, not as a ServerError.
    if (answer == MV_DISP_E_EXCEPTION) {
        platform::AutomationError raised(error.number, Text(error.source), Text(error.description),
                                         Text(error.helpFile), error.helpContext);
        // The exception already has its own copies of the texts, so the originals can be released
        // before the throw.
        MvErrorInfoClear(&error);
        throw raised;
    }
    if (!MV_SUCCEEDED(answer)) {
        std::string message =
            "member " + ResultText(memberId) + " failed with " + ResultText(answer);
        // The argument index is added only for a type mismatch; for other failures the message
        // leaves it out.
        if (answer == MV_DISP_E_TYPEMISMATCH) {
            message += " (argument " + std::to_string(argError) + ")";
        }
        throw ServerError(message, answer);
    }
    return TakeResult(result);
}

QWidget* ControlRef::Widget() const {
    void* widget = nullptr;
    // Failure is reported as nullptr here, not as an exception, so callers must test the result.
    if (!MV_SUCCEEDED(m_dispatch->vtbl->GetWidget(m_dispatch, &widget))) {
        return nullptr;
    }
    return static_cast<QWidget*>(widget);
}

}  // namespace morvane::loader
