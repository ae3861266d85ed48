/*
 * Wraps a bar control in typed calls and passes its heal event on to any number of receivers.
 * Property and method calls go straight to the control by member identifier. For events, the bar
 * knows a single sink, connected when the first receiver is added and disconnected when the last
 * one leaves or the client is destroyed. The bar calls Deliver through that sink, and Deliver
 * finds its client again and calls the receivers in the order they were added.
 */
#include "host/GapBarClient.h"

#include <morvane/library/MemberIds.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace embed {

namespace dispid = morvane::dispid;

namespace {

// Strings in an error that crosses back to the library are the library's to free.
char* Copy(const char* text) {
    // The extra byte carries the terminating zero along.
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

}  // namespace

const MvEventSinkVtbl GapBarClient::kSinkVtbl = {&GapBarClient::Deliver};

// The sink stores this object's address, so the client must stay where it is for as long as the
// bar holds the sink.
GapBarClient::GapBarClient(Control bar) : m_bar(std::move(bar)), m_sink{{&kSinkVtbl}, this} {}

GapBarClient::~GapBarClient() {
    // This runs before the members are destroyed, so the control is still referenced when the sink
    // is withdrawn from it.
    if (m_cookie) {
        m_bar.Get()->vtbl->Unadvise(m_bar.Get(), *m_cookie);
    }
}

bool GapBarClient::RibbonBar() {
    return m_bar.GetBool(dispid::RibbonBar);
}

void GapBarClient::SetRibbonBar(bool value) {
    m_bar.Put(dispid::RibbonBar, BoolValue(value));
}

std::string GapBarClient::Caption() {
    return m_bar.GetText(dispid::Caption);
}

void GapBarClient::SetCaption(const std::string& value) {
    m_bar.Put(dispid::Caption, TextValue(value));
}

std::int32_t GapBarClient::PreferredWidth() {
    return m_bar.GetLong(dispid::PreferredWidth);
}

void GapBarClient::SetPreferredWidth(std::int32_t value) {
    m_bar.Put(dispid::PreferredWidth, LongValue(value));
}

std::int32_t GapBarClient::PreferredHeight() {
    return m_bar.GetLong(dispid::PreferredHeight);
}

void GapBarClient::SetPreferredHeight(std::int32_t value) {
    m_bar.Put(dispid::PreferredHeight, LongValue(value));
}

std::int32_t GapBarClient::PreferredDockState() {
    return m_bar.GetLong(dispid::PreferredDockState);
}

void GapBarClient::SetPreferredDockState(std::int32_t value) {
    m_bar.Put(dispid::PreferredDockState, LongValue(value));
}

bool GapBarClient::GappingEnabled() {
    // This member and GapSize are invoked as methods, so the getters' default of a property read
    // has to be overridden.
    return m_bar.GetBool(dispid::GappingEnabled, MV_INVOKE_METHOD);
}

std::int32_t GapBarClient::GapSize() {
    return m_bar.GetLong(dispid::GapSize, MV_INVOKE_METHOD);
}

void GapBarClient::EnableHealButton(bool enable) {
    m_bar.Call(dispid::EnableHealButton, {BoolValue(enable)});
}

void GapBarClient::Advise(morvane::IGapBarEvents* sink) {
    // Adding a receiver twice has no effect, so it hears each event once and a single Unadvise
    // removes it.
    if (std::find(m_receivers.begin(), m_receivers.end(), sink) != m_receivers.end()) {
        return;
    }
    if (!m_cookie) {
        std::uint32_t cookie = 0;
        const MvResult result = m_bar.Get()->vtbl->Advise(m_bar.Get(), &m_sink.face, &cookie);
        if (!MV_SUCCEEDED(result)) {
            throw InterfaceError("the bar refused the event sink", result);
        }
        // Stored only after the bar has accepted the sink. A refusal throws before this point and
        // leaves both the cookie and the receiver list as they were, so a later call can try
        // again.
        m_cookie = cookie;
    }
    m_receivers.push_back(sink);
}

void GapBarClient::Unadvise(morvane::IGapBarEvents* sink) {
    // A receiver that is not in the list is ignored.
    std::erase(m_receivers, sink);
    if (m_receivers.empty() && m_cookie) {
        m_bar.Get()->vtbl->Unadvise(m_bar.Get(), *m_cookie);
        m_cookie.reset();
    }
}

// Runs on the thread of the click on the bar's heal button. A receiver that fails hands
// the failure back to the bar as an error.
MvResult GapBarClient::Deliver(MvEventSink* self, std::int32_t memberId, MvValue*,
                               std::uint32_t argCount, MvErrorInfo* error) {
    // The cast relies on the face being the first member of Sink, so that both have the same
    // address; another member placed before it would break this.
    GapBarClient& client = *reinterpret_cast<Sink*>(self)->owner;
    if (memberId != dispid::HealAllGaps) {
        return MV_DISP_E_MEMBERNOTFOUND;
    }
    if (argCount != 0) {
        return MV_DISP_E_BADPARAMCOUNT;
    }
    try {
        // The loop runs over a copy, so a receiver may call Advise or Unadvise from its handler
        // without disturbing the iteration. One removed during the event is still called if its
        // turn has yet to come. The first exception ends the loop, and the receivers after it are
        // not called.
        for (morvane::IGapBarEvents* receiver : std::vector(client.m_receivers)) {
            receiver->HealAllGaps();
        }
        return MV_S_OK;
    } catch (const std::exception& failure) {
        // The bar may pass no error info; the result code alone then reports the failure.
        if (error != nullptr) {
            error->number = static_cast<std::int32_t>(MV_E_FAIL);
            error->source = Copy("embed-host");
            // The exception's text ends with this handler, so the bar gets its own copy.
            error->description = Copy(failure.what());
            error->helpFile = Copy("");
            error->helpContext = 0;
        }
        return MV_DISP_E_EXCEPTION;
    }
}

}  // namespace embed
