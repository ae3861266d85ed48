#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "library/AutomationValue.h"
#include "library/ComServer.h"
#include "library/TypeInfo.h"

namespace morvane::server {

// One control instance behind the binary interface: its reference count, the calls of
// its default interface by member identifier (checked against the type information),
// and the sinks advised on its default event source. The last Release deletes it.
class ControlObject {
  public:
    // `controlClass` is the class's type entry; its default interfaces are looked up.
    explicit ControlObject(const typeinfo::TypeEntry& controlClass);
    virtual ~ControlObject();
    ControlObject(const ControlObject&) = delete;
    ControlObject& operator=(const ControlObject&) = delete;

    // The object's face, holding the one reference the object starts with.
    MvDispatch* Dispatch() { return &m_face.dispatch; }

    // A control with interfaces of its own answers them before these.
    virtual MvResult QueryInterface(const MvGuid& iid, void** out);
    std::uint32_t AddRef();
    std::uint32_t Release();

  protected:
    // Calls the member on the control, putting any value it answers into `result`.
    virtual void Call(const typeinfo::Function& function, const automation::Arguments& args,
                      MvValue& result) = 0;
    // The control's Qt widget, or nullptr.
    virtual void* Widget() { return nullptr; }

    // Delivers an event of the default event source to every advised sink, in the order
    // they came; a sink that fails stops the round and its error is raised here.
    void RaiseEvent(std::int32_t memberId);

  private:
    struct Face {
        MvDispatch dispatch;
        ControlObject* owner;
    };
    static ControlObject& Of(MvDispatch* self);
    static const MvDispatchVtbl kVtbl;

    const typeinfo::Function* Select(std::int32_t memberId, std::uint16_t kind) const;
    MvResult GetIDOfName(const char* name, std::int32_t* memberId) const;
    MvResult Invoke(std::int32_t memberId, std::uint16_t kind, MvValue* args,
                    std::uint32_t argCount, MvValue* result, MvErrorInfo* error,
                    std::uint32_t* argError);
    MvResult Advise(MvEventSink* sink, std::uint32_t* cookie);
    MvResult Unadvise(std::uint32_t cookie);
    MvResult GetWidget(void** widget);

    Face m_face;
    std::uint32_t m_references = 1;
    const typeinfo::TypeEntry& m_interface;
    const typeinfo::TypeEntry& m_events;
    std::vector<std::pair<std::uint32_t, MvEventSink*>> m_sinks;
    std::uint32_t m_nextCookie = 1;
};

}  // namespace morvane::server
