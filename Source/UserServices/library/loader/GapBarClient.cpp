/*
 * Lets a host use a bar living in a loaded server as an ordinary IGapBar. Property and method
 * calls go out through m_control by identifier, and answers are checked for type before they are
 * returned. Events come the other way: the bar calls the function in kSinkVtbl, which finds the
 * owning client, and Deliver passes the event to the sinks in m_sinks. One subscription,
 * remembered in m_cookie, serves all those sinks.
 */
#include "library/loader/GapBarClient.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "library/MemberIds.h"
#include "library/loader/ServerError.h"
#include "platform/AutomationError.h"
#include "platform/ErrorConvention.h"

namespace morvane::loader {

namespace {

// The variant must hold exactly T, as nothing is converted: a Double 3.0 read as a Long raises
// TypeMismatch, and so does an empty answer.
template <class T>
T As(const Value& value) {
    if (const T* typed = std::get_if<T>(&value)) {
        return *typed;
    }
    platform::Raise(platform::ErrorNumber::TypeMismatch);
}

// Allocates room for the terminator too, so "abc" takes four bytes; answers nullptr when malloc
// fails.
char* Copy(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

}  // namespace

const MvEventSinkVtbl GapBarClient::kSinkVtbl = {
    [](MvEventSink* self, std::int32_t memberId, MvValue*, std::uint32_t argCount,
       MvErrorInfo* error) {
        // sink is the first member of SinkFace, so a pointer to it is also a pointer to the whole
        // face, from which the owner is read.
        GapBarClient& client = *reinterpret_cast<SinkFace*>(self)->owner;
        return argCount == 0 ? client.Deliver(memberId, error) : MV_DISP_E_BADPARAMCOUNT;
    },
};

platform::Ref<GapBarClient> GapBarClient::Attach(const ControlRef& control) {
    std::optional<ControlRef> bar = control.Query(MV_IID__GapBar);
    if (!bar) {
        throw ServerError("the control is not a GapBar: it does not answer _GapBar",
                          MV_E_NOINTERFACE);
    }
    return platform::Ref<GapBarClient>(new GapBarClient(std::move(*bar)));
}

// m_face points back at this object and Advise gives its address to the bar, so the client must
// stay where it was built.
GapBarClient::GapBarClient(ControlRef control)
    : m_control(std::move(control)), m_face{{&kSinkVtbl}, this} {}

// The body runs before m_control is released, so the bar can still be told to drop its pointer
// into m_face.
GapBarClient::~GapBarClient() {
    if (m_cookie) {
        m_control.Get()->vtbl->Unadvise(m_control.Get(), *m_cookie);
    }
}

bool GapBarClient::RibbonBar() {
    return As<bool>(m_control.Get(dispid::RibbonBar));
}

void GapBarClient::SetRibbonBar(bool value) {
    m_control.Put(dispid::RibbonBar, value);
}

std::string GapBarClient::Caption() {
    return As<std::string>(m_control.Get(dispid::Caption));
}

void GapBarClient::SetCaption(const std::string& value) {
    m_control.Put(dispid::Caption, value);
}

std::int32_t GapBarClient::PreferredWidth() {
    return As<std::int32_t>(m_control.Get(dispid::PreferredWidth));
}

void GapBarClient::SetPreferredWidth(std::int32_t value) {
    m_control.Put(dispid::PreferredWidth, value);
}

std::int32_t GapBarClient::PreferredHeight() {
    return As<std::int32_t>(m_control.Get(dispid::PreferredHeight));
}

void GapBarClient::SetPreferredHeight(std::int32_t value) {
    m_control.Put(dispid::PreferredHeight, value);
}

std::int32_t GapBarClient::PreferredDockState() {
    return As<std::int32_t>(m_control.Get(dispid::PreferredDockState));
}

void GapBarClient::SetPreferredDockState(std::int32_t value) {
    m_control.Put(dispid::PreferredDockState, value);
}

// Invoked as a method, not read as a property like the members above.
bool GapBarClient::GappingEnabled() {
    return As<bool>(m_control.Call(dispid::GappingEnabled));
}

std::int32_t GapBarClient::GapSize() {
    return As<std::int32_t>(m_control.Call(dispid::GapSize));
}

void GapBarClient::EnableHealButton(bool enable) {
    m_control.Call(dispid::EnableHealButton, {enable});
}

void GapBarClient::Advise(IGapBarEvents* sink) {
    if (sink == nullptr) {
        platform::Raise(platform::ErrorNumber::ObjectNotSet);
    }
    if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end()) {
        return;
    }
    // The optional tells "not subscribed" from a cookie of 0. The sink joins the list only after
    // the bar accepts, so a refusal leaves m_sinks unchanged.
    if (!m_cookie) {
        std::uint32_t cookie = 0;
        const MvResult result =
            m_control.Get()->vtbl->Advise(m_control.Get(), &m_face.sink, &cookie);
        if (!MV_SUCCEEDED(result)) {
            throw ServerError("the bar refused the event sink: " + ResultText(result), result);
        }
        m_cookie = cookie;
    }
    m_sinks.push_back(sink);
}

void GapBarClient::Unadvise(IGapBarEvents* sink) {
    std::erase(m_sinks, sink);
    if (m_sinks.empty() && m_cookie) {
        m_control.Get()->vtbl->Unadvise(m_control.Get(), *m_cookie);
        m_cookie.reset();
    }
}

// A handler's error goes back to the bar, which raised the event, as the error it was.
MvResult GapBarClient::Deliver(std::int32_t memberId, MvErrorInfo* error) {
    if (memberId != dispid::HealAllGaps) {
        return MV_DISP_E_MEMBERNOTFOUND;
    }
    try {
        // Handlers may call Advise or Unadvise, so the loop walks a copy and looks each sink up
        // again. With sinks A and B, if A removes B, B is skipped; a sink added meanwhile waits
        // for the next event.
        const std::vector<IGapBarEvents*> sinks = m_sinks;
        for (IGapBarEvents* sink : sinks) {
            if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end()) {
                sink->HealAllGaps();
            }
        }
        return MV_S_OK;
    } catch (...) {
        if (error != nullptr) {
            const platform::AutomationError failure =
                platform::AsAutomationError(std::current_exception());
            error->number = failure.Number();
            error->source = Copy(failure.Source());
            error->description = Copy(failure.Description());
            error->helpFile = Copy(failure.HelpFile());
            error->helpContext = failure.HelpContext();
        }
        return MV_DISP_E_EXCEPTION;
    }
}

}  // namespace morvane::loader
