/*
 * Builds and throws the error that carries a number, a source and a text. Raising by ErrorNumber
 * fills in the fixed source and, when no text is given, the one DescriptionOf holds; raising by
 * plain number passes source and text on unchanged. Both leave the help file empty and the help
 * context 0.
 */
#include "platform/AutomationError.h"

#include <utility>

namespace morvane::platform {

// The base is initialised first and copies description, so moving it into m_description afterwards
// still leaves what() with the same text.
AutomationError::AutomationError(std::int32_t number, std::string source, std::string description,
                                 std::string helpFile, std::int32_t helpContext)
    : std::runtime_error(description),
      m_number(number),
      m_source(std::move(source)),
      m_description(std::move(description)),
      m_helpFile(std::move(helpFile)),
      m_helpContext(helpContext) {}

std::string DescriptionOf(ErrorNumber number) {
    switch (number) {
        case ErrorNumber::InvalidCall:
            return "Invalid procedure call or argument";
        case ErrorNumber::Overflow:
            return "Overflow";
        case ErrorNumber::SubscriptOutOfRange:
            return "Subscript out of range";
        case ErrorNumber::TypeMismatch:
            return "Type mismatch";
        case ErrorNumber::ObjectNotSet:
            return "Object variable or With block variable not set";
        case ErrorNumber::ResourceNotFound:
            return "Resource with identifier not found";
        case ErrorNumber::MemberNotSupported:
            return "Object doesn't support this property or method";
        case ErrorNumber::IndexOutOfBounds:
            return "Index out of bounds";
        case ErrorNumber::AutomationFailure:
            return "Automation error";
    }
    // Reached by a value cast to ErrorNumber that has no case above, such as 7.
    return "Application-defined or object-defined error";
}

void Raise(ErrorNumber number, const std::string& description) {
    throw AutomationError(static_cast<std::int32_t>(number), kErrorSource,
                          description.empty() ? DescriptionOf(number) : description);
}

void Raise(std::int32_t number, const std::string& source, const std::string& description) {
    throw AutomationError(number, source, description);
}

}  // namespace morvane::platform
