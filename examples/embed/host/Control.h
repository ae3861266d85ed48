#pragma once

#include <morvane/library/ComServer.h>
#include <morvane/platform/Object.h>

#include <cstdint>
#include <string>
#include <vector>

// The host's side of the binary interface: a control made through the entry points, held
// by one counted reference, and its members invoked by identifier.
namespace embed {

// A failed call of the binary interface, with the library's result code.
class InterfaceError : public std::runtime_error {
  public:
    InterfaceError(const std::string& what, MvResult result);
    MvResult Result() const { return m_result; }

  private:
    MvResult m_result;
};

// Registers the library into the registry store at `store` (DllRegisterServer).
void RegisterLibrary(const std::string& store);

class Control {
  public:
    // Makes an instance of `classId` through DllGetClassObject and its class factory,
    // handing it the site; the control answers through `iid`.
    static Control Create(const MvGuid& classId, const void* site, const MvGuid& iid);

    Control(const Control& other);
    Control& operator=(const Control&) = delete;
    ~Control();

    MvDispatch* Get() const { return m_dispatch; }

    // A member that answers a value; the caller owns what comes back (MvValueClear).
    MvValue Invoke(std::int32_t memberId, std::uint16_t kind, std::vector<MvValue> args = {}) const;
    void Call(std::int32_t memberId, std::vector<MvValue> args = {}) const;
    void Put(std::int32_t memberId, MvValue value) const;
    bool GetBool(std::int32_t memberId, std::uint16_t kind = MV_INVOKE_PROPERTYGET) const;
    std::int32_t GetLong(std::int32_t memberId, std::uint16_t kind = MV_INVOKE_PROPERTYGET) const;
    std::string GetText(std::int32_t memberId) const;

  private:
    explicit Control(MvDispatch* dispatch) : m_dispatch(dispatch) {}

    MvDispatch* m_dispatch;
};

MvValue BoolValue(bool value);
MvValue LongValue(std::int32_t value);
// The text stays the caller's for the call.
MvValue TextValue(const std::string& text);

}  // namespace embed
