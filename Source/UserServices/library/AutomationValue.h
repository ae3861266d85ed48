#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "library/ComServer.h"
#include "platform/Object.h"

// Automation values at the binary boundary: the only place where a Boolean is 16 bits.
namespace morvane::automation {

// A value that cannot be taken as the parameter's type: Invoke answers
// MV_DISP_E_TYPEMISMATCH with the argument's index.
class ArgumentMismatch : public std::exception {
  public:
    explicit ArgumentMismatch(std::uint32_t index) : m_index(index) {}

    std::uint32_t Index() const { return m_index; }
    const char* what() const noexcept override { return "argument type mismatch"; }

  private:
    std::uint32_t m_index;
};

// The arguments of one call, read as the parameters' types (by value or by reference).
class Arguments {
  public:
    explicit Arguments(std::span<MvValue> values) : m_values(values) {}

    std::size_t Count() const { return m_values.size(); }
    // Booleans and numbers: non-zero is True.
    bool Bool(std::uint32_t index) const;
    // Numbers and Booleans; a Double is rounded to the nearest, halves to even.
    std::int32_t Long(std::uint32_t index) const;
    std::string Text(std::uint32_t index) const;
    // An object, or an empty value for Nothing.
    platform::Ref<platform::Object> Object(std::uint32_t index) const;

  private:
    const MvValue& At(std::uint32_t index) const;

    std::span<MvValue> m_values;
};

MvValue FromBool(bool value);
MvValue FromLong(std::int32_t value);
MvValue FromDouble(double value);
// The text is copied with malloc; the receiver frees it.
MvValue FromText(const std::string& value);

// A copy with malloc, for strings that cross the boundary.
char* CopyText(const std::string& text);

}  // namespace morvane::automation
