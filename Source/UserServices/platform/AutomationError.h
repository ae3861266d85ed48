#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace morvane::platform {

// Run-time error numbers that the library raises or recognises.
enum class ErrorNumber : std::int32_t {
    InvalidCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    ObjectNotSet = 91,
    ResourceNotFound = 326,
    MemberNotSupported = 438,
    IndexOutOfBounds = 35600,
    // What a foreign std::exception becomes at a procedure's handler.
    AutomationFailure = -2147467259,  // 0x80004005
};

inline constexpr const char* kErrorSource = "Morvane";

// The one exception type that carries an automation error.
class AutomationError : public std::runtime_error {
  public:
    AutomationError(std::int32_t number, std::string source, std::string description,
                    std::string helpFile = {}, std::int32_t helpContext = 0);

    std::int32_t Number() const { return m_number; }
    const std::string& Source() const { return m_source; }
    const std::string& Description() const { return m_description; }
    const std::string& HelpFile() const { return m_helpFile; }
    std::int32_t HelpContext() const { return m_helpContext; }

  private:
    std::int32_t m_number;
    std::string m_source;
    std::string m_description;
    std::string m_helpFile;
    std::int32_t m_helpContext;
};

// The standard description of a run-time error number.
std::string DescriptionOf(ErrorNumber number);

// Raises a run-time error with its standard description (or the one given).
[[noreturn]] void Raise(ErrorNumber number, const std::string& description = {});
[[noreturn]] void Raise(std::int32_t number, const std::string& source,
                        const std::string& description);

}  // namespace morvane::platform
