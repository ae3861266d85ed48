#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/ComServer.h"
#include "platform/Object.h"

class QWidget;

namespace morvane::loader {

class LoadedServer;

// A value passed to or answered by a member: nothing, a Boolean, a Long, a Double, a
// String or an object. Booleans become 16-bit only on the way through.
using Value = std::variant<std::monostate, bool, std::int32_t, double, std::string,
                           platform::Ref<platform::Object>>;

// A counted reference to a control made by a loaded server. It keeps the server loaded.
class ControlRef {
  public:
    // Takes over one reference to `dispatch`.
    ControlRef(MvDispatch* dispatch, std::shared_ptr<LoadedServer> server);
    ControlRef(const ControlRef& other);
    ControlRef(ControlRef&& other) noexcept;
    ControlRef& operator=(ControlRef other) noexcept;
    ~ControlRef();

    MvDispatch* Get() const { return m_dispatch; }
    const std::shared_ptr<LoadedServer>& Server() const { return m_server; }

    // The same object through another interface, or nothing when it has none.
    std::optional<ControlRef> Query(const MvGuid& iid) const;
    // The member identifier of a name; raises ServerError for an unknown name.
    std::int32_t MemberId(std::string_view name) const;

    // Invokes a member by identifier. A member that raised an error raises it here as
    // the automation error it was; any other failure raises ServerError.
    Value Invoke(std::int32_t memberId, std::uint16_t kind,
                 const std::vector<Value>& args = {}) const;
    Value Get(std::int32_t memberId) const { return Invoke(memberId, MV_INVOKE_PROPERTYGET); }
    void Put(std::int32_t memberId, const Value& value) const {
        Invoke(memberId, MV_INVOKE_PROPERTYPUT, {value});
    }
    Value Call(std::int32_t memberId, const std::vector<Value>& args = {}) const {
        return Invoke(memberId, MV_INVOKE_METHOD, args);
    }

    // The control's Qt widget for the host to place, or nullptr when it shows none.
    QWidget* Widget() const;

  private:
    MvDispatch* m_dispatch;
    std::shared_ptr<LoadedServer> m_server;
};

}  // namespace morvane::loader
